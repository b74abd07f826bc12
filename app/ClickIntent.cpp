/*
 * Watches the button's events through a filter: entering starts a single-shot timer, leaving
 * before it fires cancels it, and focus calls the callback at once. The button owns this object.
 */
#include "app/ClickIntent.h"

#include <QAbstractButton>
#include <QEvent>

namespace lanque {

ClickIntent::ClickIntent(QAbstractButton &button, std::chrono::milliseconds rest,
                         std::function<void()> aboutToClick)
    : QObject(&button)
    , m_aboutToClick(std::move(aboutToClick)) {
    m_rest.setSingleShot(true);
    m_rest.setInterval(rest);
    connect(&m_rest, &QTimer::timeout, this, [this] { m_aboutToClick(); });
    button.installEventFilter(this);
}

bool ClickIntent::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        m_rest.start();
        break;
    case QEvent::Leave:
        m_rest.stop();
        break;
    case QEvent::FocusIn:
        m_aboutToClick();
        break;
    default:
        break;
    }
    // The base filter returns false, so the button still handles each event itself.
    return QObject::eventFilter(watched, event);
}

} // namespace lanque
