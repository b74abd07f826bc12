/*
 * Prints prefixed lines to standard error in the locale's encoding; sayOnce() keeps its state in
 * the caller's flag.
 */
#include "terminal/TerminalLines.h"

#include <cstdio>
#include <utility>

namespace lanque::terminal {

void say(const QString &line) {
    std::fputs(("lanque: " + line.toLocal8Bit() + '\n').constData(), stderr);
}

void sayOnce(bool &said, const QString &line) {
    if (!std::exchange(said, true))
        say(line);
}

} // namespace lanque::terminal
