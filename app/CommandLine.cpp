/*
 * Decides from the arguments whether the program opens its window or answers on the terminal. No
 * value means that the window should open; a number is the exit status to end with. Help, version
 * and usage errors are settled at once, while --wangwang collects the accounts, hands them to a
 * WangwangBatch and runs an event loop until it has finished. Accounts from arguments and from
 * standard input go through the same cleaning as the window's input.
 */
#include "app/CommandLine.h"

#include "app/SendableText.h"
#include "app/WangwangBatch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace lanque {

namespace {

// Returns the exit status for a usage error, so that a caller can report and return in one
// statement. The text is passed as an argument of the format, so a "%" in it is printed as it is.
int usageError(const QString &text) {
    std::fprintf(stderr, "lanque: %s Try lanque --help.\n", qPrintable(text));
    return 2;
}

// An account as the window would send it: what its box would drop, dropped.
QString sendable(QString account) {
    // The validator edits the account in place; the cursor position is there because its signature
    // asks for one, and is not used afterwards.
    int position = 0;
    SendableText().validate(account, position);
    return account;
}

// The accounts to ask about, or the usage error's exit code.
std::variant<QStringList, int> accountsToAsk(const QStringList &given) {
    QStringList accounts;
    // Holds when "-" is the sole argument; next to others it is refused in the loop below.
    if (given == QStringList{QStringLiteral("-")}) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return usageError(QStringLiteral("standard input cannot be read."));
        // Reads to the end of the input before anything is asked. A closing line feed leaves an
        // empty last piece, which the blank test below drops.
        for (QString line : QString::fromUtf8(in.readAll()).split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            // The trimmed copy serves the test alone: a line of blanks is skipped, but " bob"
            // keeps its leading blank.
            if (!line.trimmed().isEmpty())
                accounts.append(sendable(line));
        }
        // An input without accounts gives an empty list, not a usage error; the batch then
        // finishes without asking.
        return accounts;
    }
    for (const QString &account : given) {
        if (account == u"-")
            return usageError(QStringLiteral("'-' reads the accounts from standard input, and "
                                             "comes alone."));
        // Cleaned before the test for emptiness, so an argument that holds nothing but a tab is
        // refused too.
        const QString cleaned = sendable(account);
        if (cleaned.isEmpty())
            return usageError(QStringLiteral("an account is empty."));
        accounts.append(cleaned);
    }
    // Reached with an empty list when --wangwang was given no arguments.
    if (accounts.isEmpty())
        return usageError(QStringLiteral("--wangwang needs at least one account, or - to read "
                                         "them from standard input."));
    return accounts;
}

} // namespace

// Returns before any application object is made when there are no arguments, which leaves the
// caller free to create its own.
std::optional<int> answerCommandLine(int argc, char *argv[]) {
    if (argc <= 1)
        return std::nullopt;
    // A core application only: no display is needed, no window is made.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lanque"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LANQUE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "蓝鹊在线聊天工具: QQ and Wangwang presence, chats and messages, and the MSN, Yahoo and "
        "Skype applications, in one small window.\n\n"
        "With --wangwang it opens no window: it asks whether each Wangwang account is online, "
        "four at a time, and prints one line for each in the order given,\n"
        "  ACCOUNT<TAB>online, ACCOUNT<TAB>offline or ACCOUNT<TAB>failed.\n"
        "Exit status: 0 when every account was answered, 1 when a question failed, 2 for a "
        "usage error. For example:\n"
        "  lanque --wangwang seller1 seller2\n"
        "  cut -f1 accounts.tsv | lanque --wangwang - --json"));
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
                       "(the address the answer came from) and http_status."));
    parser.addOption(wangwang);
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("accounts"),
                                 QStringLiteral("With --wangwang: the accounts, or -."),
                                 QStringLiteral("[ACCOUNT...]"));
    // parse() reports an error and returns, where process() would end the program itself with its
    // own message and status.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Help and version come before the checks on how options combine, so "--help --json" prints
    // the help.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("lanque %s\n", LANQUE_VERSION);
        return 0;
    }
    if (!parser.isSet(wangwang)) {
        if (parser.isSet(json))
            return usageError(QStringLiteral("--json goes with --wangwang."));
        if (!parser.positionalArguments().isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().first()));
        // "lanque --" gets here, for instance; the core application is destroyed on return, before
        // the caller makes another.
        return std::nullopt;
    }
    const auto accounts = accountsToAsk(parser.positionalArguments());
    if (const int *error = std::get_if<int>(&accounts))
        return *error;
    WangwangBatch batch(EndpointSettings::builtIn(), std::get<QStringList>(accounts),
                        parser.isSet(json), stdout);
    // With no accounts, start() emits finished before exec() runs, and a direct quit() would have
    // no effect then. Queued, it waits for the loop and ends it.
    QObject::connect(&batch, &WangwangBatch::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    batch.start();
    QCoreApplication::exec();
    return batch.exitCode();
}

} // namespace lanque
