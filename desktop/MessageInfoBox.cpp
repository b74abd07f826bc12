/*
 * Shows the prompt through QMessageBox::information, which takes the title before the text.
 */
#include "desktop/MessageInfoBox.h"

#include <QMessageBox>

namespace lanque {

void MessageInfoBox::show(QWidget *owner, const QString &prompt, const QString &title) {
    QMessageBox::information(owner, title, prompt);
}

} // namespace lanque
