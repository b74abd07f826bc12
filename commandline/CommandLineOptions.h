#pragma once

#include "watch/WangwangBatch.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <variant>

namespace lanque {

// What the command line asks for.
struct CommandLineOptions {
    enum class Action { OpenWindow, ShowHelp, ShowVersion, AskWangwang };
    Action action = Action::OpenWindow;
    QString help; // the help text, for ShowHelp

    // With AskWangwang: the accounts as the window would send them, or none
    // and `fromStandardInput`.
    QStringList accounts;
    bool fromStandardInput = false;
    bool json = false;
    std::optional<std::chrono::seconds> watch;
    bool notify = false;
};

// Why the command line cannot be followed: one line, said with the hint
// to try --help, and the exit status 2.
struct UsageError {
    QString problem;
};

// Reads the program's arguments, the program's name first. No argument
// changes what the window does: any that would is a usage error.
std::variant<CommandLineOptions, UsageError> parseCommandLine(const QStringList &arguments);

} // namespace lanque
