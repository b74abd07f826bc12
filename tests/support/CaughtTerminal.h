#pragma once

#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace lanque::test {

// What was printed on this process's standard error, caught for the whole
// run: the engine's processes, which would share it, are started inside.
// The first line is the mark the run began with.
inline QTemporaryFile *&caughtTerminal() {
    static QTemporaryFile *caught = nullptr;
    return caught;
}
inline constexpr char TerminalMark[] = "terminal caught\n";

inline QByteArray terminal() {
    std::fflush(stderr);
    QFile read(caughtTerminal()->fileName());
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// How often `line` stands whole on the caught terminal.
inline qsizetype linesOnTerminal(const QByteArray &line) {
    return terminal().split('\n').count(line);
}

// As run(), with standard error caught; it is copied to the real one at the end.
template <class TestObject> int runCatchingTerminal(int argc, char *argv[]) {
    QTemporaryFile caught;
    if (!caught.open())
        return 1;
    caughtTerminal() = &caught;
    std::fflush(stderr);
    const int original = dup(STDERR_FILENO);
    dup2(caught.handle(), STDERR_FILENO);
    std::fputs(TerminalMark, stderr);
    const int result = run<TestObject>(argc, argv);
    std::fflush(stderr);
    dup2(original, STDERR_FILENO);
    const QByteArray said = terminal();
    std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
    return result;
}

} // namespace lanque::test
