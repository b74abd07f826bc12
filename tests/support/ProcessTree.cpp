/*
 * Sums the kernel's memory figures over the live process tree and reads this process's CPU clock,
 * afresh at each call.
 */
#include "tests/support/ProcessTree.h"

#include <ctime>

#include <QFile>
#include <unistd.h>

namespace lanque::test {

QList<Descendant> descendants() {
    return gate::descendantsOf(int(getpid()));
}

long rollupKiB(int pid, const QByteArray &field) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    // A process that ended after it was listed adds 0 to the sum.
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        // The colon keeps "Pss" from matching "Pss_Anon:"; "Pss:  1024 kB" gives 1024.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double treePssMiB(const QByteArray &field) {
    long total = rollupKiB(int(getpid()), field);
    for (const Descendant &process : descendants())
        total += rollupKiB(process.pid, field);
    // Floating division keeps the fraction: 1536 KiB gives 1.5.
    return total / 1024.0;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace lanque::test
