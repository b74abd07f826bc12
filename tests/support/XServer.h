#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lanque::test {

// The first line a starting process prints, without its end: what it says
// once it is ready. Empty when it ends first, or says nothing for a minute
// (a busy machine may take far longer than a second).
inline QByteArray firstLine(QProcess &process) {
    QByteArray output;
    QDeadlineTimer patience(std::chrono::minutes(1));
    while (!output.contains('\n') && process.state() != QProcess::NotRunning &&
           !patience.hasExpired()) {
        if (process.waitForReadyRead(250))
            output += process.readAllStandardOutput();
    }
    output += process.readAllStandardOutput();
    return output.contains('\n') ? output.left(output.indexOf('\n')).trimmed() : QByteArray();
}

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
        const QByteArray display = firstLine(process);
        if (display.isEmpty())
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
