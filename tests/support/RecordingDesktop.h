#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

namespace lanque::test {

// A desktop of our own: one handler registered for each of `schemes`,
// writing each address it is given on a line of its own, and its
// environment to a file. Further applications can be registered for other
// schemes. The XDG variables point to it alone, so GIO, here and in a program
// started afterwards, finds these and nothing of the machine's.
struct RecordingDesktop {
    // Another application: `exec` as its desktop entry's Exec line, the
    // desktop's default for `schemes`.
    struct Application {
        QString id;
        QString name;
        QByteArray exec;
        QStringList schemes;
    };

    explicit RecordingDesktop(const QStringList &schemes, const QList<Application> &others = {}) {
        const QString log = dir.filePath(QStringLiteral("handed.log"));
        environmentPath = dir.filePath(QStringLiteral("environment"));
        const QString handler = dir.filePath(QStringLiteral("record-handler"));
        // The environment first: once the address is logged, both are there.
        writeExecutable(handler, "#!/bin/sh\nenv > '" + environmentPath.toUtf8() +
                                     "'\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n");
        for (const QString &name : {QStringLiteral("data/applications"), QStringLiteral("config"),
                                    QStringLiteral("system-data"), QStringLiteral("system-config")})
            QDir().mkpath(dir.filePath(name));
        QList<Application> applications{{QStringLiteral("recorder"), QStringLiteral("Recorder"),
                                         handler.toUtf8() + " %u", schemes}};
        applications.append(others);
        QByteArray defaults = "[Default Applications]\n";
        for (const Application &application : applications) {
            QStringList mimeTypes;
            for (const QString &scheme : application.schemes)
                mimeTypes.append(QStringLiteral("x-scheme-handler/") + scheme);
            QFile entry(
                dir.filePath(QStringLiteral("data/applications/%1.desktop").arg(application.id)));
            entry.open(QIODevice::WriteOnly);
            entry.write("[Desktop Entry]\nType=Application\nName=" + application.name.toUtf8() +
                        "\nExec=" + application.exec +
                        "\nMimeType=" + mimeTypes.join(u';').toUtf8() + ";\nNoDisplay=true\n");
            for (const QString &type : mimeTypes)
                defaults += type.toUtf8() + '=' + application.id.toUtf8() + ".desktop\n";
        }
        QFile list(dir.filePath(QStringLiteral("config/mimeapps.list")));
        list.open(QIODevice::WriteOnly);
        list.write(defaults);
        list.close();

        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("system-data")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("system-config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("BROWSER");
        logPath = log;
    }
    static void writeExecutable(const QString &path, const QByteArray &script) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList handed() const { return linesOf(logPath); }
    // The environment the handler was last started with, a variable a line.
    QStringList environment() const { return linesOf(environmentPath); }
    static QStringList linesOf(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString logPath;
    QString environmentPath;
};

} // namespace lanque::test
