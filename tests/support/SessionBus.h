#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lanque::test {

// A session bus of the test's own: DBUS_SESSION_BUS_ADDRESS points to it
// while it lives, so this process's session bus, once first used, and the
// programs it starts meanwhile join it.
struct SessionBus {
    // Empty when the bus runs, else why it does not.
    QString start() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QStringLiteral("dbus-daemon is not installed");
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        // It prints its address once it listens.
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        address = process.readLine().trimmed();
        if (address.isEmpty())
            return QStringLiteral("the session bus did not start");
        previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return {};
    }
    ~SessionBus() {
        if (!address.isEmpty()) {
            if (previous.isEmpty())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
        }
        process.terminate();
        process.waitForFinished(3000);
    }

    QProcess process;
    QByteArray address;
    QByteArray previous;
};

} // namespace lanque::test
