/*
 * Turns the program's argument list into either a set of options or a single usage error, without
 * printing or ending anything itself. The words first pass through a step that gives a bare
 * --watch its value, then through Qt's parser, and then through checks on which options go
 * together. Accounts are cleaned and checked last, and only when --wangwang is given. Each step
 * hands back a variant holding its result or a UsageError, and the first error ends the parse, so
 * the caller gets one problem at a time.
 */
#include "commandline/CommandLineOptions.h"

#include "rules/SendableText.h"

#include <QCommandLineParser>
#include <algorithm>

namespace lanque {

namespace {

// True only for a non-empty run of ASCII 0 to 9. The emptiness test is needed because all_of holds
// for an empty range, which would make an empty word after --watch count as a number.
bool allDigits(const QString &word) {
    return !word.isEmpty() &&
           std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Qt's parser knows no option whose value may be left out: a bare --watch
// is the default interval. A number after it as a word of its own could be
// the interval or an account, so it is neither: the seconds come after "=".
std::variant<QStringList, UsageError> withWatchValue(QStringList arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // After "--" every word is positional for Qt's parser, so a later "--watch" is an account
        // and must stay as written.
        if (arguments.at(i) == u"--")
            break;
        // Only the bare word matches: "--watch=30" passes unchanged and has its value checked
        // after parsing.
        if (arguments.at(i) != u"--watch")
            continue;
        // Only the very next word is looked at: "--watch 30" is refused, while "--watch seller1"
        // and "--watch --json 30" go on, with seller1 and 30 left as accounts.
        if (i + 1 < arguments.size() && allDigits(arguments.at(i + 1)))
            return UsageError{QStringLiteral("--watch takes its seconds after an equals sign: "
                                             "--watch=SECONDS (--watch=%1).")
                                  .arg(arguments.at(i + 1))};
        arguments[i] = QStringLiteral("--watch=%1").arg(DefaultWatch.count());
    }
    return arguments;
}

// Qt's help shows a value as "<NAME>" after a blank, which for --watch
// would read as a word of its own.
QString helpText(const QCommandLineParser &parser) {
    // The text searched for repeats the value name given to the watch option in parseCommandLine,
    // so the two must change together. Both strings are 20 characters long, the new one padded
    // with three blanks, which keeps the column of descriptions aligned.
    return parser.helpText().replace(QStringLiteral("--watch <[=SECONDS]>"),
                                     QStringLiteral("--watch[=SECONDS]   "));
}

// The accounts given as arguments, as the window would send them.
std::variant<QStringList, UsageError> givenAccounts(const QStringList &given) {
    QStringList accounts;
    for (const QString &account : given) {
        // A lone "-" has been taken by the caller before this, so one met here stands beside other
        // words, as in "- seller1" or "- -".
        if (account == u"-")
            return UsageError{QStringLiteral("'-' reads the accounts from standard input, and "
                                             "comes alone.")};
        // An account with nothing left after cleaning refuses the whole command, unlike a blank
        // line on standard input, which is skipped. Order and duplicates are kept.
        const QString cleaned = sendable(account);
        if (cleaned.isEmpty())
            return UsageError{QStringLiteral("an account is empty.")};
        accounts.append(cleaned);
    }
    if (accounts.isEmpty())
        return UsageError{QStringLiteral("--wangwang needs at least one account, or - to read "
                                         "them from standard input.")};
    return accounts;
}

} // namespace

std::variant<CommandLineOptions, UsageError> parseCommandLine(const QStringList &arguments) {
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
            .arg(DefaultWatch.count())
            .arg(ShortestWatch.count()));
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
    // The value name is what makes Qt treat this as an option with a value; without one,
    // "--watch=30" would be a parse error.
    const QCommandLineOption watch(
        QStringLiteral("watch"),
        QStringLiteral("With --wangwang: asks again every SECONDS (%1 when left out, at least %2) "
                       "and prints only the changes, with their time, until stopped.")
            .arg(DefaultWatch.count())
            .arg(ShortestWatch.count()),
        QStringLiteral("[=SECONDS]"));
    const QCommandLineOption notify(
        QStringLiteral("notify"),
        QStringLiteral("With --watch: a desktop notification when an account comes online."));
    parser.addOption(wangwang);
    parser.addOption(json);
    parser.addOption(watch);
    parser.addOption(notify);
    parser.addPositionalArgument(QStringLiteral("accounts"),
                                 QStringLiteral("With --wangwang: the accounts, or -."),
                                 QStringLiteral("[ACCOUNT...]"));
    const auto withValue = withWatchValue(arguments);
    if (const auto *error = std::get_if<UsageError>(&withValue))
        return *error;
    // parse() only reports failure, where process() would print the message and exit by itself. It
    // runs before the help check, so an unknown option is an error even beside --help.
    if (!parser.parse(std::get<QStringList>(withValue)))
        return UsageError{parser.errorText()};

    CommandLineOptions options;
    // Help comes before version, and both before the checks on combinations, so "--help --json"
    // shows the help instead of complaining that --wangwang is absent.
    if (parser.isSet(help)) {
        options.action = CommandLineOptions::Action::ShowHelp;
        options.help = helpText(parser);
        return options;
    }
    if (parser.isSet(version)) {
        options.action = CommandLineOptions::Action::ShowVersion;
        return options;
    }
    if (!parser.isSet(wangwang)) {
        // The first option set in this order is the one named: "--notify --watch" without
        // --wangwang complains of --watch.
        for (const QCommandLineOption *option : {&json, &watch, &notify}) {
            if (parser.isSet(*option))
                return UsageError{
                    QStringLiteral("--%1 goes with --wangwang.").arg(option->names().first())};
        }
        if (!parser.positionalArguments().isEmpty())
            return UsageError{QStringLiteral("Unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().first())};
        return options;
    }
    options.action = CommandLineOptions::Action::AskWangwang;
    options.json = parser.isSet(json);
    options.notify = parser.isSet(notify);
    if (options.notify && !parser.isSet(watch))
        return UsageError{QStringLiteral("--notify goes with --watch.")};
    if (parser.isSet(watch)) {
        bool number = false;
        // When --watch is given more than once, value() returns the last one. An empty value, a
        // word or a number too large for an int leaves the flag false and is refused like one
        // below the minimum.
        const int seconds = parser.value(watch).toInt(&number);
        if (!number || seconds < ShortestWatch.count())
            return UsageError{QStringLiteral("--watch takes a number of seconds, at least %1.")
                                  .arg(ShortestWatch.count())};
        options.watch = std::chrono::seconds(seconds);
    }
    // The whole list must be exactly one "-". The accounts then stay empty here, and askWangwang
    // fills them from standard input.
    if (parser.positionalArguments() == QStringList{QStringLiteral("-")}) {
        options.fromStandardInput = true;
        return options;
    }
    const auto accounts = givenAccounts(parser.positionalArguments());
    if (const auto *error = std::get_if<UsageError>(&accounts))
        return *error;
    options.accounts = std::get<QStringList>(accounts);
    return options;
}

} // namespace lanque
