// lanque --wangwang, run as a script would run it, without a display. The
// program keeps its built-in public hosts; the user's proxy, which its
// questions go through, is a loopback server that answers for them.
#include "addresses/EndpointSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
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

    // As the window sends it: in GB18030, without what its box would drop.
    void anAccountGoesAsTheWindowSendsIt() {
        const QString account = QStringLiteral("卖家");
        const Run r = run({QStringLiteral("--wangwang"), account + QStringLiteral("\u200B\u202E")});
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
                            "/online.ww?v=2&uid=error&s=1\",\"status\":\"failed\"}\n");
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

    // Four questions at once, no more; those that get no answer end at the
    // window's time limit, together.
    void fourAtOnceUntilTheTimeLimit() {
        QProcess program;
        QStringList arguments{QStringLiteral("--wangwang")};
        for (int i = 0; i < 5; ++i)
            arguments.append(QStringLiteral("silent%1").arg(i));
        startLanque(program, arguments);
        QVERIFY(program.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(world.targets.size(), 4, 10000);
        QTest::qWait(1000);
        QCOMPARE(world.targets.size(), 4);
        QVERIFY(ends(program, 60000));
        QCOMPARE(world.targets.size(), 5);
        QCOMPARE(program.exitCode(), 1);
        QByteArray expected;
        for (int i = 0; i < 5; ++i)
            expected += "silent" + QByteArray::number(i) + "\tfailed\n";
        QCOMPARE(program.readAllStandardOutput(), expected);
    }

    // No window, no engine: the browser engine's libraries are never opened,
    // as they are once a pane loads a page.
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
        QVERIFY(!maps.contains(u"lanque_engine"));

        LoopbackServer page{[](const QByteArray &) { return LoopbackServer::page("<p>x</p>"); }};
        test::PaneFixture f;
        f.pane.Navigate(page.url(QStringLiteral("/")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(mapsOf(QCoreApplication::applicationPid()).contains(u"libQt6WebEngineCore"));
    }

    // Ctrl-C ends it at once, with nothing said.
    void anInterruptEndsIt() {
        QProcess program;
        startLanque(program, {QStringLiteral("--wangwang"), QStringLiteral("silent")});
        QVERIFY(program.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(world.targets.size(), 1, 10000);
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
