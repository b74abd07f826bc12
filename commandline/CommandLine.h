#pragma once

#include <optional>
#include <variant>

namespace lanque {

// Answers --help and --version on standard output, without a display, and
// refuses an unknown option in one line; with --wangwang, asks the presence
// of the accounts given and prints it, without a window. The exit code when
// the program is to end here; nothing when the window is to open. No
// argument changes what the window does.
std::optional<int> answerCommandLine(int argc, char *argv[]);

} // namespace lanque
