#pragma once

#include "tests/support/ProcessTree.h"

#include <QFile>
#include <csignal>

namespace lanque::test {

inline bool isEngineHelper(int pid) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess");
}

// The engine's helper processes among this process's descendants; only the
// renderers when `renderersOnly`, which are forked from the engine's zygote,
// itself a helper.
inline QList<int> engineHelpers(bool renderersOnly) {
    QList<int> helpers;
    for (const Descendant &process : descendants(&isEngineHelper)) {
        if (isEngineHelper(process.pid) && (!renderersOnly || process.parentMarked))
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
