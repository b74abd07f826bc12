#pragma once

#include "tests/support/ProcessTree.h"

#include <QFile>
#include <QSet>
#include <csignal>

namespace lanque::test {

inline bool isEngineHelper(int pid) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess");
}

// The resident memory of process `pid` (this one, when 0) now, in MiB.
inline double residentMiB(qint64 pid = 0) {
    QFile statm(pid ? QStringLiteral("/proc/%1/statm").arg(pid)
                    : QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return double(statm.readAll().split(' ').value(1).toLongLong()) * 4096 / (1024 * 1024);
}

// The value of `name` in the environment process `pid` started with.
inline QByteArray environmentOf(qint64 pid, const QByteArray &name) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &variable : environ.readAll().split('\0')) {
        if (variable.startsWith(name + '='))
            return variable.mid(name.size() + 1);
    }
    return {};
}

// One field of /proc/PID/status, as it stands there.
inline QByteArray statusField(int pid, const QByteArray &name) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

inline int threadsOf(int pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return 0;
}

// The engine's helper processes among this process's descendants; only the
// renderers when `renderersOnly`. Renderers are forked from the engine's
// zygote, itself a helper, and keep its command line; with the sandbox on,
// the zygote has a helper parent too. A zygote has one thread, since it
// forks; a renderer has many.
inline QList<int> engineHelpers(bool renderersOnly) {
    const QList<Descendant> tree = descendants();
    QSet<int> all;
    for (const Descendant &process : tree) {
        if (isEngineHelper(process.pid))
            all.insert(process.pid);
    }
    QList<int> helpers;
    for (const Descendant &process : tree) {
        if (all.contains(process.pid) &&
            (!renderersOnly || (all.contains(process.parent) && threadsOf(process.pid) > 1)))
            helpers.append(process.pid);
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
