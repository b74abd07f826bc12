#pragma once

#include "tests/support/StandardError.h"
#include "tests/support/TestMain.h"

namespace lanque::test {

// What was printed on this process's standard error, caught for the whole
// run: the engine's processes, which would share it, are started inside.
// The first line is the mark the run began with.
inline CaughtStandardError *&caughtTerminal() {
    static CaughtStandardError *caught = nullptr;
    return caught;
}
inline constexpr char TerminalMark[] = "terminal caught\n";

inline QByteArray terminal() {
    return caughtTerminal()->text();
}

// How often `line` stands whole on the caught terminal.
inline qsizetype linesOnTerminal(const QByteArray &line) {
    return terminal().split('\n').count(line);
}

// As run(), with standard error caught; it is copied to the real one at the end.
template <class TestObject> int runCatchingTerminal(int argc, char *argv[]) {
    CaughtStandardError caught;
    if (!caught.isCaught())
        return 1;
    caughtTerminal() = &caught;
    std::fputs(TerminalMark, stderr);
    const int result = run<TestObject>(argc, argv);
    const QByteArray said = caught.release();
    std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
    return result;
}

} // namespace lanque::test
