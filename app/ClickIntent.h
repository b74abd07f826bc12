#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QAbstractButton;

namespace lanque {

// Tells when a person is about to click a button: the pointer has rested on
// it for `rest`, or keyboard focus has reached it. Said once each time.
class ClickIntent final : public QObject {
public:
    ClickIntent(QAbstractButton &button, std::chrono::milliseconds rest,
                std::function<void()> aboutToClick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_rest;
    const std::function<void()> m_aboutToClick;
};

} // namespace lanque
