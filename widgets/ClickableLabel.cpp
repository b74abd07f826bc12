/*
 * Turns mouse and key events into clicked(), with one flag carried from a press to its release.
 */
#include "widgets/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lanque {

void ClickableLabel::mousePressEvent(QMouseEvent *event) {
    // Another button's press clears the flag, so a left release after it is no click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Emitted last, so no member is touched after a slot has run.
    if (click)
        Q_EMIT clicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace lanque
