#include "panels/WindowModel.h"

#include <QComboBox>

namespace lanque {

void assignComboText(QComboBox *combo, const QString &text) {
    if (combo->currentText() == text)
        Q_EMIT combo->editTextChanged(text);
    else
        combo->setEditText(text);
}

} // namespace lanque
