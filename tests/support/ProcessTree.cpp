/*
 * Reads /proc to find the processes below this one and add up their memory, and reads this
 * process's CPU clock. The sum walks a parent-to-children map taken once, then opens each
 * process's summary, so a process that ends in between simply counts as zero.
 */
#include "tests/support/ProcessTree.h"

#include <ctime>

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace lanque::test {

QMap<int, QList<int>> processChildren() {
    QMap<int, QList<int>> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name in parentheses may hold blanks; the parent is the second field after it.
        const QByteArray text = stat.readAll();
        // Searching from the last parenthesis copes with names that hold one themselves: "42 (a)
        // b) S 7 ..." leaves "S 7 ...", so field 1 is the parent, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toInt()].append(pid);
    }
    return children;
}

QList<Descendant> descendants() {
    const QMap<int, QList<int>> children = processChildren();
    QList<Descendant> found;
    // Starts from this process, which is therefore not itself in the result; each parent found is
    // listed before its own children.
    QList<int> parents{int(getpid())};
    while (!parents.isEmpty()) {
        const int parent = parents.takeLast();
        for (int child : children.value(parent)) {
            found.append({child, parent});
            parents.append(child);
        }
    }
    return found;
}

long rollupKiB(int pid, const QByteArray &field) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        // The colon keeps "Pss" from matching the "Pss_Anon:" line.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double treePssMiB(const QByteArray &field) {
    long total = rollupKiB(int(getpid()), field);
    for (const Descendant &process : descendants())
        total += rollupKiB(process.pid, field);
    return total / 1024.0;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace lanque::test
