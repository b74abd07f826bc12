#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace lanque::test {

// A headless weston of the test's own, drawing with the CPU so that its
// output can be read back, in a runtime directory of its own. Every request
// its clients make is written to its log. Once it runs, WAYLAND_DISPLAY and
// XDG_RUNTIME_DIR name it and DISPLAY is gone, so a program started
// afterwards can reach no other display.
struct WaylandCompositor {
    // Empty when the compositor runs, else why it does not.
    QString start() {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty())
            return QStringLiteral("weston is not installed");
        // A runtime directory must be the user's alone.
        QFile::setPermissions(runtimeDir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("server"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(logPath());
        process.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                               QStringLiteral("--use-pixman"), QStringLiteral("--no-config"),
                               // Lets a client read the output back (the screenshooter).
                               QStringLiteral("--debug"), QStringLiteral("--idle-time=0"),
                               QStringLiteral("--socket=") + Socket, QStringLiteral("--width=1024"),
                               QStringLiteral("--height=768")});
        const QString socket = QDir(runtimeDir.path()).filePath(Socket);
        if (!QTest::qWaitFor(
                [&] { return QFile::exists(socket) || process.state() == QProcess::NotRunning; },
                10000) ||
            !QFile::exists(socket))
            return QStringLiteral("weston did not start: ") + log().right(2000);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        qputenv("WAYLAND_DISPLAY", Socket.toUtf8());
        qunsetenv("DISPLAY");
        return {};
    }
    ~WaylandCompositor() {
        process.terminate();
        process.waitForFinished(3000);
    }

    // What the compositor has logged so far, its clients' requests among it.
    QString log() const {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The compositor's output as it is now; a null image when it cannot be read.
    QImage screenshot() {
        QDir shots(shotsDir.path());
        QProcess shooter;
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        QImage shot;
        for (const QString &name : shots.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            shot.load(shots.filePath(name));
            shots.remove(name);
        }
        return shot;
    }

    QString logPath() const { return QDir(shotsDir.path()).filePath(QStringLiteral("weston.log")); }

    inline static const QString Socket = QStringLiteral("lanque-test");
    QTemporaryDir runtimeDir;
    QTemporaryDir shotsDir;
    QProcess process;
};

} // namespace lanque::test
