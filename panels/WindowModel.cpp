/*
 * Sets the text of combo boxes and ties the state of buttons to it.
 */
#include "panels/WindowModel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QList>

namespace lanque {

void assignComboText(QComboBox *combo, const QString &text) {
    // Setting an equal text emits no change signal, so it is emitted by hand.
    if (combo->currentText() == text)
        Q_EMIT combo->editTextChanged(text);
    else
        combo->setEditText(text);
}

void enableWhileFilled(QComboBox *combo, std::initializer_list<QAbstractButton *> buttons) {
    // Connecting alone sets no button; the first change does. The buttons must live as long as the
    // combo box reports changes.
    QObject::connect(combo, &QComboBox::editTextChanged, combo,
                     [buttons = QList<QAbstractButton *>(buttons)](const QString &text) {
                         for (QAbstractButton *button : buttons)
                             button->setEnabled(!text.isEmpty());
                     });
}

} // namespace lanque
