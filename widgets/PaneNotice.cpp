/*
 * Covers its parent with a text, and stays hidden until the first one is said.
 */
#include "widgets/PaneNotice.h"

namespace lanque {

PaneNotice::PaneNotice(QWidget *pane)
    : QLabel(pane) {
    setObjectName(QStringLiteral("notice"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    hide();
}

void PaneNotice::say(const QString &text) {
    setText(text);
    // Measured at each call, as the pane may have been resized since.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

} // namespace lanque
