#include "commandline/CommandLine.h"
#include "terminal/TerminalLines.h"

#include "commandline/CommandLineOptions.h"
#include "commandline/PresenceOutput.h"
#include "commandline/WangwangRounds.h"
#include "desktop/DesktopNotifier.h"
#include "platform/RoundClock.h"
#include "presence/PresenceHost.h"
#include "rules/SendableText.h"
#include "watch/WangwangBatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace lanque {

namespace {

int usageError(const QString &text) {
    terminal::say(terminal::usage(text));
    return 2;
}

// A standard-input line longer than this is no account: refused before any
// question, and read no further.
constexpr int LineLimit = 4096;

// One line of standard input without its line end, or nothing at its end.
// What passes the limit is not kept, and the line is read no further.
struct InputLine {
    QByteArray bytes;
    bool tooLong = false;
};
std::optional<InputLine> readLine(std::FILE *input) {
    InputLine line;
    int c = 0;
    while ((c = std::getc(input)) != EOF && c != '\n') {
        // Room for a line at the limit and the carriage return of a CRLF.
        if (line.bytes.size() > LineLimit) {
            line.tooLong = true;
            return line;
        }
        line.bytes.append(char(c));
    }
    if (c == EOF && line.bytes.isEmpty())
        return std::nullopt;
    if (line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    line.tooLong = line.bytes.size() > LineLimit;
    return line;
}

// The accounts on standard input, one a line; blank lines are skipped.
std::variant<QStringList, int> accountsFromStandardInput() {
    QStringList accounts;
    for (int number = 1;; ++number) {
        const std::optional<InputLine> line = readLine(stdin);
        if (!line)
            break;
        const auto refuse = [number](const QString &fault) {
            return usageError(
                QStringLiteral("line %1 of standard input %2.").arg(number).arg(fault));
        };
        if (line->tooLong)
            return refuse(QStringLiteral("is longer than %1 bytes").arg(LineLimit));
        // Either would make another account of it than the one written.
        if (line->bytes.contains('\0'))
            return refuse(QStringLiteral("holds a NUL byte"));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(line->bytes);
        if (utf8.hasError())
            return refuse(QStringLiteral("is not UTF-8"));
        if (text.trimmed().isEmpty())
            continue;
        const QString cleaned = sendable(text);
        if (cleaned.isEmpty())
            return refuse(QStringLiteral("holds no account"));
        accounts.append(cleaned);
    }
    if (std::ferror(stdin))
        return usageError(QStringLiteral("standard input cannot be read."));
    return accounts;
}

// What a watch ends with when it is told to stop: 0 once a round has
// answered every account, else 1.
volatile std::sig_atomic_t exitWhenStopped = 1;

void stopAtOnce(int) {
    _exit(exitWhenStopped);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char *argv[]) {
    if (argc <= 1)
        return std::nullopt;
    // Before anything opens a file, which would take its place.
    const bool outputOpen = fcntl(STDOUT_FILENO, F_GETFD) != -1;
    // A core application only: no display is needed, no window is made.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lanque"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LANQUE_VERSION));
    const auto parsed = parseCommandLine(QCoreApplication::arguments());
    if (const auto *error = std::get_if<UsageError>(&parsed))
        return usageError(error->problem);
    const auto &options = std::get<CommandLineOptions>(parsed);
    switch (options.action) {
    case CommandLineOptions::Action::OpenWindow:
        return std::nullopt;
    case CommandLineOptions::Action::ShowHelp:
        std::fputs(qPrintable(options.help), stdout);
        return 0;
    case CommandLineOptions::Action::ShowVersion:
        std::printf("lanque %s\n", LANQUE_VERSION);
        return 0;
    case CommandLineOptions::Action::AskWangwang:
        break;
    }
    if (!outputOpen) {
        terminal::say(terminal::OutputClosed);
        return 1;
    }
    SteadyRoundClock clock;
    return askWangwang(options, clock);
}

int askWangwang(const CommandLineOptions &options, RoundClock &clock) {
    QStringList accounts = options.accounts;
    if (options.fromStandardInput) {
        auto read = accountsFromStandardInput();
        if (const int *error = std::get_if<int>(&read))
            return *error;
        accounts = std::get<QStringList>(std::move(read));
    }
    // A reader that has left is a write error, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    const EndpointSettings settings = EndpointSettings::builtIn();
    PresenceHost presence;
    const ServiceReach reach = serviceReachFor(settings);
    // Destroyed before the presence host, which its questions use.
    WangwangBatch batch(settings, accounts,
                        [&presence, &reach] { return presence.createAsker(reach); });
    PresenceOutput output(stdout, options.json);
    std::unique_ptr<DesktopNotifier> notifier;
    WangwangRounds::CameOnline cameOnline;
    if (options.notify) {
        notifier = std::make_unique<DesktopNotifier>();
        // Said now, not with the first change, whose notification it would be.
        notifier->sayIfUnavailable();
        cameOnline = [&notifier](const QString &account) { notifier->accountOnline(account); };
    }
    WangwangRounds rounds(batch, output, options.watch, clock, cameOnline);
    if (options.watch) {
        // Connected after the rounds, which have taken the round's end in by
        // then: theirs is the status.
        QObject::connect(&batch, &WangwangBatch::roundEnded, &batch,
                         [&rounds] { exitWhenStopped = rounds.exitCode(); });
        for (const int stop : {SIGINT, SIGTERM, SIGHUP})
            std::signal(stop, stopAtOnce);
    }
    QObject::connect(
        &rounds, &WangwangRounds::finished, &rounds,
        [&output] {
            // Questions still under way are not waited for, nor torn down:
            // nothing more can be written.
            if (output.failed())
                _exit(1);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    rounds.start();
    QCoreApplication::exec();
    return rounds.exitCode();
}

} // namespace lanque
