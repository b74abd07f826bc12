#include "desktop/DesktopNotifier.h"
#include "terminal/TerminalLines.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>
#include <cstdio>

namespace lanque {

void DesktopNotifier::send(const QString &account,
                           std::function<void(const QString &whyNot)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return done(QStringLiteral("there is no session bus"));
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The program's name and icon, the account, and what became of it.
    notify << QStringLiteral("蓝鹊在线聊天工具") << 0u << QStringLiteral("lanque") << account
           << QStringLiteral("旺旺在线") << QStringList{}
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("cn.shizhu.lanque")}}
           << -1;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                done(reply.isError() ? reply.error().message() : QString());
            });
}

void DesktopNotifier::notifyOnline(const QString &account, std::function<void(bool shown)> shown) {
    send(account, [shown = std::move(shown)](const QString &whyNot) {
        if (shown)
            shown(whyNot.isEmpty());
    });
}

void DesktopNotifier::askForAttention(QWidget *window) {
    QApplication::alert(window);
}

void DesktopNotifier::accountOnline(const QString &account) {
    send(account, [this](const QString &whyNot) {
        if (!whyNot.isEmpty())
            sayUnavailable(whyNot);
    });
}

void DesktopNotifier::sayIfUnavailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return sayUnavailable(QStringLiteral("there is no session bus"));
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    if (bus.interface()->isServiceRegistered(service).value())
        return;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    if (!activatable.isValid() || !activatable.value().contains(service))
        sayUnavailable(QStringLiteral("no notification service runs on the session bus"));
}

void DesktopNotifier::sayUnavailable(const QString &why) {
    terminal::sayOnce(m_said, terminal::noNotification(why));
}

} // namespace lanque
