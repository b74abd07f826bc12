#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace lanque::test {

// The desktop's notification service, recording what it is asked to show:
// for each notification, the application's name, its icon, the summary, the
// body and the desktop entry it names.
class RecordingNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Serves on the bus at `address` as org.freedesktop.Notifications; false
    // when it cannot.
    bool serve(const QByteArray &address) {
        m_connection = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                     QStringLiteral("recording-notifications"));
        return m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                           QDBusConnection::ExportAllSlots) &&
               m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~RecordingNotifications() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("recording-notifications"));
    }

    QList<QStringList> shown;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(actions);
        Q_UNUSED(expireTimeout);
        shown.append({appName, appIcon, summary, body,
                      hints.value(QStringLiteral("desktop-entry")).toString()});
        return uint(shown.size());
    }

private:
    QDBusConnection m_connection{QString()};
};

} // namespace lanque::test
