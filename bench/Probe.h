#pragma once

// What every benchmark program shares: quitting right after the window's first
// frame, and the memory of the whole process tree.

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace lanque::bench {

// Calls `then` once, as soon as `window` has painted its first frame.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_then) {
            // Let the paint finish and reach the screen before reporting.
            QTimer::singleShot(0, this, [then = std::move(m_then)] { then(); });
            m_then = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

// One field of a process's memory summary, e.g. "Pss" or "Pss_Anon", in KiB.
inline long rollupKiB(int pid, const QByteArray &field) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Summed over this process and all its descendants, in MiB: the proportional
// set size, or with "Pss_Anon" only the pages no other program can share,
// which other programs mapping the same libraries do not pull down.
inline double treePssMiB(const QByteArray &field = "Pss") {
    QMap<int, QList<int>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[fields.at(1).toInt()].append(pid);
    }
    long total = 0;
    QList<int> pending{int(getpid())};
    while (!pending.isEmpty()) {
        const int pid = pending.takeLast();
        total += rollupKiB(pid, field);
        pending.append(children.value(pid));
    }
    return total / 1024.0;
}

// Prints one figure for the harness; `report` then leaves at once, without tearing down.
inline void print(const char *name, double value) {
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

inline void report(const char *name, double value) {
    print(name, value);
    _exit(0);
}

// Both memory figures of the process tree, then leaves.
inline void reportMemory() {
    print("anon_mib", treePssMiB("Pss_Anon"));
    report("pss_mib", treePssMiB());
}

} // namespace lanque::bench
