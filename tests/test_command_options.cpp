// The command line read into what it asks for, or the one line that says why
// it cannot be followed.
#include "commandline/CommandLineOptions.h"

#include <QTest>

using namespace lanque;
using Action = CommandLineOptions::Action;

namespace {

// Takes the list by value, so the prepend changes only this copy. The program's name has to come
// first, as on a real command line: {--wangwang, a, b} is parsed as "lanque --wangwang a b", and
// only a and b come back as accounts.
std::variant<CommandLineOptions, UsageError> parsed(QStringList arguments) {
    arguments.prepend(QStringLiteral("lanque"));
    return parseCommandLine(arguments);
}

// The result is kept in a local because std::get_if gives a pointer into it; the text is copied
// out before the local ends. The fallback equals no row's problem, so a command line that is
// wrongly accepted fails the comparison and shows why.
QString problemOf(const QStringList &arguments) {
    const auto result = parsed(arguments);
    const auto *error = std::get_if<UsageError>(&result);
    return error ? error->problem : QStringLiteral("(no usage error)");
}

// Qt Test's checking macros leave a function with a bare return, which one that returns a value
// can't do. A usage error is therefore only logged here, and the caller's own comparison has to
// catch it.
CommandLineOptions optionsOf(const QStringList &arguments) {
    const auto result = parsed(arguments);
    if (const auto *error = std::get_if<UsageError>(&result))
        qWarning("usage error: %s", qPrintable(error->problem));
    if (const auto *options = std::get_if<CommandLineOptions>(&result))
        return *options;
    CommandLineOptions none;
    none.action = Action::ShowVersion; // what no test below expects
    return none;
}

} // namespace

// Refused lines go through problemOf, followed ones through optionsOf. The shortest interval is
// met from both sides: 29 seconds is an error, 30 is taken.
class TestCommandOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        const auto row = [](const char *name, const QStringList &arguments, const char *problem) {
            QTest::newRow(name) << arguments << QString::fromUtf8(problem);
        };
        row("no account", {QStringLiteral("--wangwang")},
            "--wangwang needs at least one account, or - to read them from standard input.");
        row("unknown option",
            {QStringLiteral("--wangwang"), QStringLiteral("--fast"), QStringLiteral("a")},
            "Unknown option 'fast'.");
        // The message names the option without its dashes and without its value:
        // "--watch-milliseconds=20" is reported as 'watch-milliseconds'.
        row("a hidden test option is none",
            {QStringLiteral("--wangwang"), QStringLiteral("--watch-milliseconds=20"),
             QStringLiteral("a")},
            "Unknown option 'watch-milliseconds'.");
        row("json alone", {QStringLiteral("--json")}, "--json goes with --wangwang.");
        // Both --wangwang and --watch are missing here, and the error names --wangwang; the row
        // "notify without a watch" has --wangwang, and so gets the other message.
        row("notify alone", {QStringLiteral("--notify")}, "--notify goes with --wangwang.");
        row("watch without wangwang", {QStringLiteral("--watch")}, "--watch goes with --wangwang.");
        row("- among accounts",
            {QStringLiteral("--wangwang"), QStringLiteral("a"), QStringLiteral("-")},
            "'-' reads the accounts from standard input, and comes alone.");
        // A zero-width space and a right-to-left override: the argument isn't empty as typed, only
        // once both are dropped.
        row("an account of what a box drops",
            {QStringLiteral("--wangwang"), QStringLiteral("\u200B\u202E")}, "an account is empty.");
        row("an account without --wangwang", {QStringLiteral("seller")},
            "Unexpected argument 'seller'.");
        row("too often",
            {QStringLiteral("--wangwang"), QStringLiteral("--watch=29"), QStringLiteral("a")},
            "--watch takes a number of seconds, at least 30.");
        // A word and a number that is too small share one message, so it has to state both the
        // kind of value and the minimum.
        row("not a number",
            {QStringLiteral("--wangwang"), QStringLiteral("--watch=soon"), QStringLiteral("a")},
            "--watch takes a number of seconds, at least 30.");
        row("notify without a watch",
            {QStringLiteral("--wangwang"), QStringLiteral("--notify"), QStringLiteral("a")},
            "--notify goes with --watch.");
        // The interval, or an account? Neither is guessed.
        row("seconds as a word of their own",
            {QStringLiteral("--wangwang"), QStringLiteral("--watch"), QStringLiteral("120"),
             QStringLiteral("seller")},
            "--watch takes its seconds after an equals sign: --watch=SECONDS (--watch=120).");
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        // The whole text is compared, so any change of wording in the parser has to be made in the
        // rows too.
        QCOMPARE(problemOf(arguments), problem);
    }

    // What each asks for; the positive controls of the errors above.
    void actions() {
        QCOMPARE(optionsOf({}).action, Action::OpenWindow);
        QCOMPARE(optionsOf({QStringLiteral("--help")}).action, Action::ShowHelp);
        QCOMPARE(optionsOf({QStringLiteral("-h")}).action, Action::ShowHelp);
        QCOMPARE(optionsOf({QStringLiteral("--version")}).action, Action::ShowVersion);
        const CommandLineOptions asked =
            optionsOf({QStringLiteral("--wangwang"), QStringLiteral("--json"), QStringLiteral("a"),
                       QStringLiteral("b")});
        QCOMPARE(asked.action, Action::AskWangwang);
        QCOMPARE(asked.accounts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(asked.json);
        // The interval is an optional: empty means that no watch was asked for, not one of zero
        // seconds.
        QVERIFY(!asked.watch);
        QVERIFY(!asked.notify);
        QVERIFY(!asked.fromStandardInput);
    }

    void accountsGoAsTheWindowSendsThem() {
        const QString account = QStringLiteral("卖家");
        // U+E0001 lies beyond U+FFFF and takes two UTF-16 units in a QString, so dropping it means
        // looking at whole code points, not single QChars.
        QCOMPARE(optionsOf({QStringLiteral("--wangwang"),
                            account + QStringLiteral("\u200B\u202E\U000E0001")})
                     .accounts,
                 QStringList{account});
        const CommandLineOptions fromInput =
            optionsOf({QStringLiteral("--wangwang"), QStringLiteral("-")});
        // The "-" sets the flag and isn't itself kept as an account.
        QVERIFY(fromInput.fromStandardInput);
        QVERIFY(fromInput.accounts.isEmpty());
    }

    void theWatchsInterval_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("seconds");
        QTest::newRow("left out") << QStringList{QStringLiteral("--watch")} << 60;
        QTest::newRow("the shortest") << QStringList{QStringLiteral("--watch=30")} << 30;
        QTest::newRow("longer") << QStringList{QStringLiteral("--watch=600")} << 600;
        QTest::newRow("with notifications")
            << QStringList{QStringLiteral("--watch"), QStringLiteral("--notify")} << 60;
        // A number after "--" is an account, not the interval.
        QTest::newRow("a number after --")
            << QStringList{QStringLiteral("--watch=30"), QStringLiteral("--"),
                           QStringLiteral("120")}
            << 30;
    }
    void theWatchsInterval() {
        QFETCH(QStringList, arguments);
        QFETCH(int, seconds);
        // Each row's arguments follow "--wangwang a", so the last row reads "--wangwang a
        // --watch=30 -- 120" and must still give 30.
        const CommandLineOptions options =
            optionsOf(QStringList{QStringLiteral("--wangwang"), QStringLiteral("a")} + arguments);
        // Comparing optionals makes a missing interval a plain failure, with no empty value read.
        QCOMPARE(options.watch, std::optional(std::chrono::seconds(seconds)));
        QCOMPARE(options.notify, arguments.contains(QStringLiteral("--notify")));
    }

    // The help shows the interval as it is written: joined to the option.
    void theHelpShowsTheWatchAsWritten() {
        const QString help = optionsOf({QStringLiteral("--help")}).help;
        QVERIFY2(help.contains(u"  --watch[=SECONDS]     With --wangwang: asks again"),
                 qPrintable(help));
        QVERIFY(!help.contains(u"<[=SECONDS]>"));
        // The option refused above as unknown must not be advertised here either.
        QVERIFY(!help.contains(u"milliseconds"));
        // The interval it takes when none is given, and the shortest it takes.
        const QString words = help.simplified();
        // simplified() turns each run of spaces and line breaks into one space, so these phrases
        // match wherever the help wraps its lines.
        QVERIFY(words.contains(u"every SECONDS (60 when left out, at least 30)"));
        QVERIFY(words.contains(u"every SECONDS (60, at least 30)"));
    }
};

QTEST_GUILESS_MAIN(TestCommandOptions)
#include "test_command_options.moc"
