#pragma once

#include <QObject>
#include <QString>

namespace lanque {

// Tells the person, through the desktop's notification service on the
// session bus (org.freedesktop.Notifications), that an account came online.
// Without a session bus or a notification service it says so once on
// standard error and goes on: the watch does not depend on it.
class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void accountOnline(const QString &account);
    // Says now, once, when no notification could be shown: no session bus,
    // or no notification service on it, running or to be started.
    void sayIfUnavailable();

private:
    void sayUnavailable(const QString &why);

    bool m_said = false;
};

} // namespace lanque
