#pragma once

#include "platform/DesktopServices.h"

#include <QObject>
#include <QString>
#include <functional>

namespace lanque {

// Tells the person, through the desktop's notification service on the
// session bus (org.freedesktop.Notifications), that an account came online,
// with the program's name and icon.
class DesktopNotifier final : public QObject, public OnlineNotifier {
    Q_OBJECT
public:
    using QObject::QObject;

    // The window's: `shown` hears whether the notification could be shown.
    void notifyOnline(const QString &account, std::function<void(bool shown)> shown) override;
    void askForAttention(QWidget *window) override;

    // The command line's: without a session bus or a notification service
    // it says so once on standard error and goes on, the watch not depending on it.
    void accountOnline(const QString &account);
    // Says now, once, when no notification could be shown: no session bus,
    // or no notification service on it, running or to be started.
    void sayIfUnavailable();

private:
    // Asks the service to show it; `done` hears why not, or nothing when shown.
    void send(const QString &account, std::function<void(const QString &whyNot)> done);
    void sayUnavailable(const QString &why);

    bool m_said = false;
};

} // namespace lanque
