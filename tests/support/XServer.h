#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lanque::test {

// An Xvfb of the test's own, on a display it picks itself; DISPLAY is set to it.
struct XServer {
    // Empty when the server runs, else why it does not.
    QString start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return QStringLiteral("Xvfb is not installed");
        process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1024x768x24")});
        QByteArray display;
        while (!display.contains('\n') && process.waitForReadyRead(10000))
            display += process.readAllStandardOutput();
        if (!display.contains('\n'))
            return QStringLiteral("Xvfb did not start");
        qputenv("DISPLAY", ":" + display.trimmed());
        return {};
    }
    ~XServer() {
        process.terminate();
        process.waitForFinished(3000);
    }
    QProcess process;
};

} // namespace lanque::test
