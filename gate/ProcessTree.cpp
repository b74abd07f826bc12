#include "gate/ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QSet>

namespace lanque::gate {

QList<Descendant> descendantsOf(int pid) {
    QMultiHash<int, int> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const int process = entry.toInt(&isProcess);
        if (!isProcess)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
        const QByteArray line = stat.read(1024);
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toInt(), process);
    }
    QList<Descendant> found;
    QSet<int> seen;
    QList<int> parents{pid};
    while (!parents.isEmpty()) {
        const int parent = parents.takeLast();
        for (const int child : children.values(parent)) {
            // A process that was reaped and its number reused meanwhile is seen once.
            if (seen.contains(child))
                continue;
            seen.insert(child);
            found.append({child, parent});
            parents.append(child);
        }
    }
    return found;
}

} // namespace lanque::gate
