#include "commandline/CommandLine.h"
#include "terminal/TerminalLines.h"

#include "commandline/PresenceOutput.h"
#include "commandline/WangwangBatch.h"
#include "commandline/WangwangRounds.h"
#include "desktop/DesktopNotifier.h"
#include "rules/SendableText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <chrono>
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

// The accounts to ask about, or the usage error's exit code.
std::variant<QStringList, int> accountsToAsk(const QStringList &given) {
    if (given == QStringList{QStringLiteral("-")})
        return accountsFromStandardInput();
    QStringList accounts;
    for (const QString &account : given) {
        if (account == u"-")
            return usageError(QStringLiteral("'-' reads the accounts from standard input, and "
                                             "comes alone."));
        const QString cleaned = sendable(account);
        if (cleaned.isEmpty())
            return usageError(QStringLiteral("an account is empty."));
        accounts.append(cleaned);
    }
    if (accounts.isEmpty())
        return usageError(QStringLiteral("--wangwang needs at least one account, or - to read "
                                         "them from standard input."));
    return accounts;
}

// What a watch ends with when it is told to stop: 0 once a round has
// answered every account, else 1.
volatile std::sig_atomic_t exitWhenStopped = 1;

void stopAtOnce(int) {
    _exit(exitWhenStopped);
}

// The shortest interval the help offers: the service is not to be hammered.
constexpr int ShortestWatchSeconds = 30;
constexpr int DefaultWatchSeconds = 60;

bool allDigits(const QString &word) {
    return !word.isEmpty() &&
           std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Qt's parser knows no option whose value may be left out: a bare --watch
// is the default interval. A number after it as a word of its own could be
// the interval or an account, so it is neither: the seconds come after "=".
std::variant<QStringList, int> withWatchValue(QStringList arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--")
            break;
        if (arguments.at(i) != u"--watch")
            continue;
        if (i + 1 < arguments.size() && allDigits(arguments.at(i + 1)))
            return usageError(QStringLiteral("--watch takes its seconds after an equals sign: "
                                             "--watch=SECONDS (--watch=%1).")
                                  .arg(arguments.at(i + 1)));
        arguments[i] = QStringLiteral("--watch=%1").arg(DefaultWatchSeconds);
    }
    return arguments;
}

// Qt's help shows a value as "<NAME>" after a blank, which for --watch
// would read as a word of its own.
QString helpText(const QCommandLineParser &parser) {
    return parser.helpText().replace(QStringLiteral("--watch <[=SECONDS]>"),
                                     QStringLiteral("--watch[=SECONDS]   "));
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
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8(
            "蓝鹊在线聊天工具: QQ and Wangwang presence, chats and messages, and the MSN, Yahoo "
            "and Skype applications, in one small window.\n\n"
            "With --wangwang it opens no window: it asks whether each Wangwang account is online, "
            "four at a time, and prints one line for each in the order given,\n"
            "  ACCOUNT<TAB>online, ACCOUNT<TAB>offline or ACCOUNT<TAB>failed.\n"
            "With --watch it then asks again every SECONDS (%1, at least %2) and prints a line, "
            "with the local time, only when an account's answer changes; a run of failures is "
            "printed once, and keeps the last answer. Ctrl-C, SIGTERM or SIGHUP end it.\n"
            "Exit status: 0 when every account was answered (by the last round of a watch), 1 when "
            "a question failed or standard output could not be written, 2 for a usage error. For "
            "example:\n"
            "  lanque --wangwang seller1 seller2\n"
            "  cut -f1 accounts.tsv | lanque --wangwang - --json\n"
            "  systemd-run --user lanque --wangwang --watch --notify seller1")
            .arg(DefaultWatchSeconds)
            .arg(ShortestWatchSeconds));
    // Not Qt's own help option: its --help-all lists Qt's options, which
    // this parser would then refuse.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption wangwang(
        QStringLiteral("wangwang"),
        QStringLiteral("Asks the Wangwang presence of the accounts given (- reads them from "
                       "standard input, one a line) instead of opening the window."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("With --wangwang: one JSON object a line, with account, status, reached "
                       "(the address the answer came from) and http_status; a failed one also "
                       "has reason: no-connection, timed-out, refused, cut-off, "
                       "too-many-redirects, too-large, http-error or not-a-status-picture."));
    const QCommandLineOption watch(
        QStringLiteral("watch"),
        QStringLiteral("With --wangwang: asks again every SECONDS (%1 when left out, at least %2) "
                       "and prints only the changes, with their time, until stopped.")
            .arg(DefaultWatchSeconds)
            .arg(ShortestWatchSeconds),
        QStringLiteral("[=SECONDS]"));
    const QCommandLineOption notify(
        QStringLiteral("notify"),
        QStringLiteral("With --watch: a desktop notification when an account comes online."));
    // For tests, which cannot wait half a minute a round.
    QCommandLineOption testInterval(QStringLiteral("watch-milliseconds"), QString(),
                                    QStringLiteral("ms"));
    testInterval.setFlags(QCommandLineOption::HiddenFromHelp);
    // For tests, which need not wait 15 s for a question that gets no answer.
    QCommandLineOption testTimeLimit(QStringLiteral("question-milliseconds"), QString(),
                                     QStringLiteral("ms"));
    testTimeLimit.setFlags(QCommandLineOption::HiddenFromHelp);
    // For the benchmark: a watch that ends by itself after so many rounds.
    QCommandLineOption benchRounds(QStringLiteral("watch-rounds"), QString(),
                                   QStringLiteral("rounds"));
    benchRounds.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(wangwang);
    parser.addOption(json);
    parser.addOption(watch);
    parser.addOption(notify);
    parser.addOption(testInterval);
    parser.addOption(testTimeLimit);
    parser.addOption(benchRounds);
    parser.addPositionalArgument(QStringLiteral("accounts"),
                                 QStringLiteral("With --wangwang: the accounts, or -."),
                                 QStringLiteral("[ACCOUNT...]"));
    const auto arguments = withWatchValue(QCoreApplication::arguments());
    if (const int *error = std::get_if<int>(&arguments))
        return *error;
    if (!parser.parse(std::get<QStringList>(arguments)))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(helpText(parser)), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("lanque %s\n", LANQUE_VERSION);
        return 0;
    }
    if (!parser.isSet(wangwang)) {
        for (const auto &[option, name] : {std::pair{&json, "--json"}, std::pair{&watch, "--watch"},
                                           std::pair{&notify, "--notify"}}) {
            if (parser.isSet(*option))
                return usageError(
                    QStringLiteral("%1 goes with --wangwang.").arg(QLatin1String(name)));
        }
        if (!parser.positionalArguments().isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().first()));
        return std::nullopt;
    }
    if (parser.isSet(notify) && !parser.isSet(watch))
        return usageError(QStringLiteral("--notify goes with --watch."));
    std::optional<std::chrono::milliseconds> interval;
    if (parser.isSet(watch)) {
        bool number = false;
        const int seconds = parser.value(watch).toInt(&number);
        if (!number || seconds < ShortestWatchSeconds)
            return usageError(QStringLiteral("--watch takes a number of seconds, at least %1.")
                                  .arg(ShortestWatchSeconds));
        interval = std::chrono::seconds(seconds);
        if (parser.isSet(testInterval))
            interval = std::chrono::milliseconds(parser.value(testInterval).toInt());
    }
    if (!outputOpen) {
        terminal::say(terminal::OutputClosed);
        return 1;
    }
    const auto accounts = accountsToAsk(parser.positionalArguments());
    if (const int *error = std::get_if<int>(&accounts))
        return *error;
    // A reader that has left is a write error, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::chrono::milliseconds timeLimit =
        parser.isSet(testTimeLimit) ? std::chrono::milliseconds(parser.value(testTimeLimit).toInt())
                                    : LocatedTimeLimit;
    WangwangBatch batch(EndpointSettings::builtIn(), std::get<QStringList>(accounts), timeLimit);
    PresenceOutput output(stdout, parser.isSet(json));
    std::unique_ptr<DesktopNotifier> notifier;
    if (parser.isSet(notify)) {
        notifier = std::make_unique<DesktopNotifier>();
        // Said now, not with the first change, whose notification it would be.
        notifier->sayIfUnavailable();
    }
    WangwangRounds rounds(batch, output, interval, notifier.get());
    if (parser.isSet(benchRounds))
        rounds.endAfter(parser.value(benchRounds).toInt());
    if (interval) {
        // Connected after the rounds, which have taken the round's end in by
        // then: theirs is the status.
        QObject::connect(&batch, &WangwangBatch::roundEnded, &application,
                         [&rounds] { exitWhenStopped = rounds.exitCode(); });
        for (const int stop : {SIGINT, SIGTERM, SIGHUP})
            std::signal(stop, stopAtOnce);
    }
    QObject::connect(
        &rounds, &WangwangRounds::finished, &application,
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
