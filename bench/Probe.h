#pragma once

// What every benchmark program shares: quitting right after the window's first
// frame, and the memory of the whole process tree.

#include "tests/support/ProcessTree.h"

#include <QEvent>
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

using test::rollupKiB;
using test::treePssMiB;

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
    print("rss_mib", treePssMiB("Rss"));
    report("pss_mib", treePssMiB());
}

} // namespace lanque::bench
