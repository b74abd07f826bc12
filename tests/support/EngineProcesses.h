#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace lanque::test {

// The engine's helper processes among this process's descendants; only the
// renderers when `renderersOnly`.
inline QList<int> engineHelpers(bool renderersOnly) {
    QMap<int, QList<int>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!numeric || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toInt()].append(pid);
    }
    // Renderers are forked from the engine's zygote, itself a helper.
    QList<int> helpers;
    QList<std::pair<int, bool>> pending; // a process, and whether its parent is a helper
    for (int child : children.value(int(getpid())))
        pending.append({child, false});
    while (!pending.isEmpty()) {
        const auto [pid, underHelper] = pending.takeLast();
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const bool helper =
            cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess");
        if (helper && (!renderersOnly || underHelper))
            helpers.append(pid);
        for (int child : children.value(pid))
            pending.append({child, helper});
    }
    return helpers;
}

// Kills them outright, as the out-of-memory killer would; how many there were.
inline qsizetype killEngineHelpers(bool renderersOnly) {
    const QList<int> helpers = engineHelpers(renderersOnly);
    for (int pid : helpers)
        ::kill(pid, SIGKILL);
    return helpers.size();
}

} // namespace lanque::test
