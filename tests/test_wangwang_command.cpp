// lanque --wangwang, run as a script would run it, without a display. The
// program keeps its built-in public hosts; the user's proxy, which its
// questions go through, is a loopback server that answers for them.
#include "addresses/EndpointSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>
#include <QUrlQuery>
#include <csignal>

using namespace lanque;
using test::LoopbackServer;

namespace {

const EndpointSettings BuiltIn = EndpointSettings::builtIn();

QByteArray offlineImage() {
    return "http://" + BuiltIn.WangwangImageHost.toLatin1() +
           "/actions/wbtx/wangwang/1/offline.gif";
}

QByteArray onlineImage() {
    return "http://" + BuiltIn.WangwangImageHost.toLatin1() + "/online.gif";
}

// The account a question to the presence service names, as sent.
QByteArray accountIn(const QByteArray &target) {
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray &pair : query.split('&')) {
        if (pair.startsWith("uid="))
            return pair.mid(4);
    }
    return {};
}

// Whether `program` has ended within `ms`; the stand-in, on this thread,
// answers meanwhile.
bool ends(const QProcess &program, int ms) {
    return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, ms);
}

QString mapsOf(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLatin1(maps.readAll()) : QString();
}

} // namespace

class TestWangwangCommand : public QObject {
    Q_OBJECT

    // The Wangwang service and its image host, as the user's proxy reaches them.
    LoopbackServer world{[](const QByteArray &target) {
        if (target.startsWith("http://" + BuiltIn.WangwangImageHost.toLatin1() + '/'))
            return LoopbackServer::image(test::solidPng(16, 16, Qt::green));
        const QString account = QUrl::fromPercentEncoding(accountIn(target));
        if (account.startsWith(u"off"))
            return LoopbackServer::redirect(offlineImage());
        if (account == u"error")
            return LoopbackServer::page("<p>down</p>", 500);
        if (account.startsWith(u"silent")) {
            LoopbackServer::Response silent;
            silent.answered = false;
            return silent;
        }
        LoopbackServer::Response online = LoopbackServer::redirect(onlineImage());
        if (account.startsWith(u"slow"))
            online.delayMs = 800;
        return online;
    }};

    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QByteArray out;
        QByteArray err;
    };

    void startLanque(QProcess &program, const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "no_proxy",
                                 "NO_PROXY", "https_proxy", "all_proxy"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("http_proxy"), world.url(QString()));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"),
                      arguments);
    }

    Run run(const QStringList &arguments, const QByteArray &input = {}, int waitMs = 60000) {
        QProcess program;
        startLanque(program, arguments);
        Run result;
        if (!program.waitForStarted(10000))
            return result;
        program.write(input);
        program.closeWriteChannel();
        if (!ends(program, waitMs))
            return result;
        result.exitCode = program.exitCode();
        result.status = program.exitStatus();
        result.out = program.readAllStandardOutput();
        result.err = program.readAllStandardError();
        return result;
    }

    // How often the presence service has been asked about `account`.
    int askedAbout(const QString &account) const {
        int asked = 0;
        for (const QByteArray &target : world.targets) {
            if (target.contains("/online.ww?") &&
                QUrl::fromPercentEncoding(accountIn(target)) == account)
                ++asked;
        }
        return asked;
    }
    // Questions to the presence service about accounts named `prefix`...:
    // a program of an earlier test may still have had some on their way.
    int questionsAbout(const QByteArray &prefix) const {
        return int(std::count_if(
            world.targets.cbegin(), world.targets.cend(), [&prefix](const QByteArray &target) {
                return target.contains("/online.ww?") && accountIn(target).startsWith(prefix);
            }));
    }

    // Whether the program's main thread is asleep, waiting for its next
    // event: after a line it printed, past what came with it.
    static bool waiting(const QProcess &program) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(program.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        return fields.mid(fields.lastIndexOf(')') + 2, 1) == "S";
    }

    // Lines the program has printed so far.
    static QList<QByteArray> linesOf(QByteArray &printed, QProcess &program) {
        printed += program.readAllStandardOutput();
        QList<QByteArray> lines = printed.split('\n');
        lines.removeLast();
        return lines;
    }

private Q_SLOTS:
    void init() { world.targets.clear(); }

    // One line an account, in the order given, whatever order the answers come in.
    void answersInTheOrderGiven() {
        const Run r = run({QStringLiteral("--wangwang"), QStringLiteral("slow-seller"),
                           QStringLiteral("offline-buyer"), QStringLiteral("seller"),
                           QStringLiteral("error")});
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.out, QByteArray("slow-seller\tonline\noffline-buyer\toffline\nseller\tonline\n"
                                   "error\tfailed\n"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray());
        // The slow one was asked first and answered last.
        QVERIFY(world.targets.indexOf(world.targets.first()) == 0 &&
                world.targets.first().contains("uid=slow-seller"));
    }

    void everyAccountAnsweredExitsZero() {
        const Run r =
            run({QStringLiteral("--wangwang"), QStringLiteral("offline-a"), QStringLiteral("b")});
        QCOMPARE(r.out, QByteArray("offline-a\toffline\nb\tonline\n"));
        QCOMPARE(r.exitCode, 0);
    }

    // As the window sends it: in GB18030, without what its box would drop,
    // a format character outside the Basic Multilingual Plane whole.
    void anAccountGoesAsTheWindowSendsIt() {
        const QString account = QStringLiteral("卖家");
        const Run r =
            run({QStringLiteral("--wangwang"), account + QStringLiteral("\u200B\u202E\U000E0001")});
        QCOMPARE(QString::fromUtf8(r.out), account + QStringLiteral("\tonline\n"));
        QVERIFY(!world.targets.isEmpty());
        QCOMPARE(QStringDecoder("GB18030")(
                     QByteArray::fromPercentEncoding(accountIn(world.targets.first()))),
                 account);
        QCOMPARE(world.targets.first(),
                 QByteArray("http://") + BuiltIn.WangwangHost.toLatin1() +
                     "/online.ww?v=2&uid=" + accountIn(world.targets.first()) + "&s=1");
    }

    void accountsFromStandardInput() {
        const Run r = run({QStringLiteral("--wangwang"), QStringLiteral("-")},
                          "seller\n\n   \r\noffline-buyer\r\n");
        QCOMPARE(r.out, QByteArray("seller\tonline\noffline-buyer\toffline\n"));
        QCOMPARE(r.exitCode, 0);
    }

    void json() {
        const Run r = run({QStringLiteral("--wangwang"), QStringLiteral("--json"),
                           QStringLiteral("seller"), QStringLiteral("error")});
        QCOMPARE(r.out, "{\"account\":\"seller\",\"http_status\":200,\"reached\":\"" +
                            onlineImage() +
                            "\",\"status\":\"online\"}\n"
                            "{\"account\":\"error\",\"http_status\":500,\"reached\":\"http://" +
                            BuiltIn.WangwangHost.toLatin1() +
                            "/online.ww?v=2&uid=error&s=1\",\"reason\":\"http-error\","
                            "\"status\":\"failed\"}\n");
        QCOMPARE(r.exitCode, 1);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("no account") << QStringList{QStringLiteral("--wangwang")}
                                    << QByteArray("lanque: --wangwang needs at least one account, "
                                                  "or - to read them from standard input. Try "
                                                  "lanque --help.\n");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--wangwang"), QStringLiteral("--fast"),
                           QStringLiteral("a")}
            << QByteArray("lanque: Unknown option 'fast'. Try lanque --help.\n");
        QTest::newRow("json alone") << QStringList{QStringLiteral("--json")}
                                    << QByteArray("lanque: --json goes with --wangwang. Try "
                                                  "lanque --help.\n");
        QTest::newRow("- among accounts")
            << QStringList{QStringLiteral("--wangwang"), QStringLiteral("a"), QStringLiteral("-")}
            << QByteArray("lanque: '-' reads the accounts from standard input, and comes alone. "
                          "Try lanque --help.\n");
        QTest::newRow("an account without --wangwang")
            << QStringList{QStringLiteral("seller")}
            << QByteArray("lanque: Unexpected argument 'seller'. Try lanque --help.\n");
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, said);
        const Run r = run(arguments);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, said);
        QVERIFY(world.targets.isEmpty());
    }

    // No window, no engine: the browser engine's libraries are never opened,
    // as the engine process opens them once a pane loads a page.
    void noEngineIsLoaded() {
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("silent")});
        QVERIFY(program.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(world.targets.size(), 1, 10000);
        const QString maps = mapsOf(program.processId());
        program.kill();
        program.waitForFinished(10000);
        QVERIFY2(maps.contains(u"libQt6Network"), "the program's libraries cannot be seen");
        QVERIFY(!maps.contains(u"WebEngine"));
        QVERIFY(!maps.contains(u"lanque-engine"));

        LoopbackServer page{[](const QByteArray &) { return LoopbackServer::page("<p>x</p>"); }};
        test::PaneFixture f;
        f.pane.Navigate(page.url(QStringLiteral("/")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(f.completions.first().loaded);
        QVERIFY(mapsOf(f.engine.processId()).contains(u"libQt6WebEngineCore"));
    }

    // Told to stop, a watch ends at once: 0 when its last round answered
    // every account, 1 when one failed.
    void aWatchEndsWhenTold_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("terminate, answered") << int(SIGTERM) << QStringLiteral("offline-a") << 0;
        QTest::newRow("interrupt, answered") << int(SIGINT) << QStringLiteral("offline-a") << 0;
        QTest::newRow("hang up, answered") << int(SIGHUP) << QStringLiteral("offline-a") << 0;
        QTest::newRow("terminate, failed") << int(SIGTERM) << QStringLiteral("error") << 1;
    }
    void aWatchEndsWhenTold() {
        QFETCH(int, signal);
        QFETCH(QString, account);
        QFETCH(int, exitCode);
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("--watch"), account});
        QVERIFY(program.waitForStarted(10000));
        // Past its first round: printed, and waiting for the next.
        QByteArray printed;
        QVERIFY(QTest::qWaitFor(
            [&] { return linesOf(printed, program).size() == 1 && waiting(program); }, 20000));
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(ends(program, 5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }

    // The shortest watch the help offers is accepted (positive control of the above).
    void aWatchOfThirtySecondsRuns() {
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("--watch=30"),
                              QStringLiteral("offline-a")});
        QVERIFY(program.waitForStarted(10000));
        QByteArray printed;
        QVERIFY(QTest::qWaitFor([&] { return linesOf(printed, program).size() == 1; }, 20000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
    }

    // Standard input: a line too long, or with nothing but what a box drops,
    // is refused by its number before any question.
    void standardInputLines_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("4096 bytes")
            << QByteArray("a\n" + QByteArray(4096, 'b') + "\n") << 0 << QByteArray();
        QTest::newRow("4096 bytes and a carriage return")
            << QByteArray("a\r\n" + QByteArray(4096, 'b') + "\r\n") << 0 << QByteArray();
        QTest::newRow("4097 bytes")
            << QByteArray("a\n" + QByteArray(4097, 'b') + "\nc\n") << 2
            << QByteArray("lanque: line 2 of standard input is longer than 4096 bytes. Try "
                          "lanque --help.\n");
        QTest::newRow("a long last line")
            << QByteArray("a\n" + QByteArray(100000, 'b')) << 2
            << QByteArray("lanque: line 2 of standard input is longer than 4096 bytes. Try "
                          "lanque --help.\n");
        // Each would make another account of it than the one written.
        QTest::newRow("a NUL byte") << QByteArray("a\nsel\0ler1\nc\n", 14) << 2
                                    << QByteArray("lanque: line 2 of standard input holds a NUL "
                                                  "byte. Try lanque --help.\n");
        QTest::newRow("not UTF-8") << QByteArray("a\nsel\xff\xfeler1\n") << 2
                                   << QByteArray("lanque: line 2 of standard input is not UTF-8. "
                                                 "Try lanque --help.\n");
        QTest::newRow("only what a box drops")
            << QByteArray("a\n\x01\x02\xe2\x80\x8b\n") << 2
            << QByteArray("lanque: line 2 of standard input holds no account. Try lanque "
                          "--help.\n");
    }
    void standardInputLines() {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        const Run r = run({QStringLiteral("--wangwang"), QStringLiteral("-")}, input);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.err, said);
        QCOMPARE(world.targets.isEmpty(), exitCode == 2);
    }

    // As a filter: a write that fails ends it at once, exit status 1, one
    // line on standard error, but none for a reader that has left.
    void aWriteThatFailsEndsIt_data() {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("closed") << QStringLiteral(">&-")
                                << QByteArray("lanque: standard output is closed; nothing was "
                                              "asked\n");
        QTest::newRow("full") << QStringLiteral(">/dev/full")
                              << QByteArray("lanque: standard output cannot be written: No space "
                                            "left on device\n");
        QTest::newRow("reader left") << QStringLiteral("| head -1 >/dev/null") << QByteArray();
    }
    void aWriteThatFailsEndsIt() {
        QFETCH(QString, redirect);
        QFETCH(QByteArray, said);
        QStringList accounts;
        for (int i = 0; i < 200; ++i)
            accounts.append(QStringLiteral("offline-failing-%1").arg(i));
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("http_proxy"), world.url(QString()));
        environment.remove(QStringLiteral("no_proxy"));
        environment.remove(QStringLiteral("NO_PROXY"));
        shell.setProcessEnvironment(environment);
        // The program's own exit status, whatever the pipe's reader does.
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("\"$0\" --wangwang %1 %2; exit ${PIPESTATUS[0]}")
                         .arg(accounts.join(u' '), redirect),
                     QCoreApplication::applicationDirPath() + QStringLiteral("/lanque")});
        QVERIFY(shell.waitForStarted(10000));
        QVERIFY(ends(shell, 30000));
        QCOMPARE(shell.exitCode(), 1);
        QCOMPARE(shell.readAllStandardError(), said);
        // Nothing is asked once writing has failed: far fewer than all.
        QVERIFY2(questionsAbout("offline-failing-") < 100,
                 qPrintable(QString::number(questionsAbout("offline-failing-"))));
    }

    // A positive control for the above: written to a file, every account is asked.
    void writtenToAFileAllAreAsked() {
        QStringList arguments{QStringLiteral("--wangwang")};
        for (int i = 0; i < 200; ++i)
            arguments.append(QStringLiteral("offline-to-a-file-%1").arg(i));
        const Run r = run(arguments);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.count('\n'), 200);
        QCOMPARE(questionsAbout("offline-to-a-file-"), 200);
    }

    // No notification service: one line says so, at start, before any change
    // could have been told, and the watch goes on.
    void aWatchWithoutNotificationsGoesOn() {
        test::SessionBus bus;
        if (const QString problem = bus.start(); !problem.isEmpty())
            QSKIP(qPrintable(problem));
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("--watch"),
                              QStringLiteral("--notify"), QStringLiteral("offline-unheard")});
        QVERIFY(program.waitForStarted(10000));
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] {
                said += program.readAllStandardError();
                return said.contains('\n');
            },
            10000));
        QVERIFY2(said.startsWith("lanque: no desktop notification can be shown (no notification "
                                 "service runs on the session bus); the watch goes on\n"),
                 said.constData());
        // Its first round is printed, and nothing more is said.
        QByteArray printed;
        QVERIFY(QTest::qWaitFor(
            [&] { return linesOf(printed, program).size() == 1 && waiting(program); }, 20000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(5000);
        said += program.readAllStandardError();
        QCOMPARE(said.count('\n'), 1);
        QCOMPARE(printed, QByteArray("offline-unheard\toffline\n"));
    }

    // Ctrl-C ends it at once, with nothing said.
    void anInterruptEndsIt() {
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("silent")});
        QVERIFY(program.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(askedAbout(QStringLiteral("silent")), 1, 10000);
        ::kill(pid_t(program.processId()), SIGINT);
        QVERIFY(ends(program, 5000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }
};

#include "test_wangwang_command.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestWangwangCommand>(argc, argv);
}
