#pragma once

#include <optional>

namespace lanque {

struct CommandLineOptions;
class RoundClock;

// Answers --help and --version on standard output, without a display, and
// refuses a usage error in one line; with --wangwang, asks the presence of
// the accounts given and prints it, without a window. The exit code when the
// program is to end here; nothing when the window is to open.
std::optional<int> answerCommandLine(int argc, char *argv[]);

// lanque --wangwang, in a core application that is running no event loop
// yet: reads the accounts from standard input where the options say so, asks
// and prints until done (or, with a watch, until stopped), and gives the exit
// status. A watch's rounds keep time by `clock`.
int askWangwang(const CommandLineOptions &options, RoundClock &clock);

} // namespace lanque
