#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace lanque::test {

// A desktop of our own: one handler registered for each of `schemes`,
// writing each address it is given on a line of its own. XDG_DATA_HOME and
// XDG_CONFIG_HOME point to it, so xdg-open, here and in a program started
// afterwards, finds it.
struct RecordingDesktop {
    explicit RecordingDesktop(const QStringList &schemes) {
        const QString log = dir.filePath(QStringLiteral("handed.log"));
        const QString handler = dir.filePath(QStringLiteral("record-handler"));
        QFile script(handler);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QStringList mimeTypes;
        for (const QString &scheme : schemes)
            mimeTypes.append(QStringLiteral("x-scheme-handler/") + scheme);
        QDir().mkpath(dir.filePath(QStringLiteral("data/applications")));
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QFile desktopFile(dir.filePath(QStringLiteral("data/applications/recorder.desktop")));
        desktopFile.open(QIODevice::WriteOnly);
        desktopFile.write(
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + handler.toUtf8() +
            " %u\nMimeType=" + mimeTypes.join(u';').toUtf8() + ";\nNoDisplay=true\n");
        desktopFile.close();
        QFile defaults(dir.filePath(QStringLiteral("config/mimeapps.list")));
        defaults.open(QIODevice::WriteOnly);
        defaults.write("[Default Applications]\n");
        for (const QString &type : mimeTypes)
            defaults.write(type.toUtf8() + "=recorder.desktop\n");
        defaults.close();

        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("BROWSER");
        logPath = log;
    }
    QStringList handed() const {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString logPath;
};

} // namespace lanque::test
