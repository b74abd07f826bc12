// The engine process's life, from the window's side: started on intent,
// serving both panes, ended once they are idle with nothing of it left, a
// new one after it was killed, stopped for good only after starts that fail
// in a row, ended when it answers nothing; one for each window. The window's
// process never maps the engine, and its environment never holds the
// engine's switches.
#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "tests/support/EngineProcesses.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/StandardError.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>

using namespace lanque;
using namespace std::chrono_literals;
using test::LoopbackServer;

namespace {

// The engine processes among this process's descendants.
QList<int> engineProcesses() {
    QList<int> found;
    for (const test::Descendant &process : test::descendants()) {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(process.pid))
                .symLinkTarget()
                .endsWith(QStringLiteral("/lanque-engine")))
            found.append(process.pid);
    }
    return found;
}

bool mapsTheEngine(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

bool alive(qint64 pid) {
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// The engine's folders under the temporary directory the tests run with.
QStringList engineFolders() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("lanque-engine-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

struct Completion {
    NavigationId id;
    Ended ended;
};

// One window's engine and its two panes, with short limits.
struct Panes {
    explicit Panes(EngineProcessLimits limits = shortLimits(),
                   QString program = EngineHost::installedProgramPath())
        : engine(std::move(program), test::loopbackSites(), {}, limits)
        , visible(engine, desktop, &host, NavigationTimeLimit, 300ms)
        , hidden(engine, desktop, nullptr, NavigationTimeLimit, 300ms) {
        host.resize(121, 59);
        host.show();
        for (EnginePane *pane : {&visible, &hidden})
            QObject::connect(pane, &BrowserPane::NavigateComplete2, pane,
                             [this](NavigationId id, const QString &, Ended ended) {
                                 completions.append({id, ended});
                             });
    }
    static EngineProcessLimits shortLimits() {
        EngineProcessLimits limits;
        limits.unused = 500ms;
        limits.afterLastPage = 200ms;
        return limits;
    }
    bool waitForCompletions(int count) {
        return QTest::qWaitFor([&] { return completions.size() >= count; }, 20000);
    }
    Ended lastEnded() const { return completions.last().ended; }

    EngineHost engine;
    test::FakeShellOpen desktop;
    QWidget host;
    EnginePane visible;
    EnginePane hidden;
    QList<Completion> completions;
};

// An engine program that is none: it ends at once, or answers nothing.
QString fakeEngine(const QTemporaryDir &folder, const QByteArray &body) {
    const QString path = folder.filePath(QStringLiteral("lanque-engine"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestEngineProcess : public QObject {
    Q_OBJECT

    LoopbackServer server{[](const QByteArray &target) {
        if (target.startsWith("/slow")) {
            LoopbackServer::Response slow = LoopbackServer::page("<p>slow</p>");
            slow.delayMs = 60000;
            return slow;
        }
        return LoopbackServer::page("<title>a chat</title><body style='margin:0;background:#00f'>"
                                    "chat</body>");
    }};

private Q_SLOTS:
    void init() { QVERIFY(engineProcesses().isEmpty()); }
    void cleanup() {
        // No zombie and no orphan: whatever a test started is gone with it.
        QTRY_VERIFY_WITH_TIMEOUT(engineProcesses().isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::engineHelpers(false), QList<int>{}, 20000);
    }

    // The limits the window gives its engine process.
    void theLimitsAreNamed() {
        const EngineProcessLimits limits;
        QCOMPARE(limits.unused, 60s);
        QCOMPARE(limits.afterLastPage, 2s);
        QCOMPARE(limits.answer, 10s);
        QCOMPARE(limits.quit, 3s);
        QCOMPARE(limits.failedStarts, 3);
    }

    // Intent starts it, from the event loop; it serves both panes, alone;
    // the window's process never maps the engine, which the engine process does.
    void intentStartsOneProcessForBothPanes() {
        Panes p;
        p.visible.prepare();
        QVERIFY(!p.engine.isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(p.engine.isStarted(), 20000);
        const qint64 engine = p.engine.processId();
        QTRY_VERIFY_WITH_TIMEOUT(mapsTheEngine(engine), 20000);
        p.visible.Navigate(server.url(QStringLiteral("/chat")));
        p.hidden.Navigate(server.url(QStringLiteral("/message")));
        QVERIFY(p.waitForCompletions(2));
        QCOMPARE(p.completions.at(0).ended, Ended::Loaded);
        QCOMPARE(p.completions.at(1).ended, Ended::Loaded);
        QCOMPARE(p.engine.processId(), engine);
        QCOMPARE(engineProcesses(), QList<int>{int(engine)});
        QVERIFY(!mapsTheEngine(QCoreApplication::applicationPid()));
    }

    // Its switches are in its environment alone: the window's has none.
    void theEnginesSwitchesAreItsOwn() {
        Panes p;
        p.hidden.Navigate(server.url(QStringLiteral("/message")));
        QVERIFY(p.waitForCompletions(1));
        const qint64 engine = p.engine.processId();
        QVERIFY(test::environmentOf(engine, "QTWEBENGINE_CHROMIUM_FLAGS")
                    .contains("--proxy-server=socks5://127.0.0.1:"));
        QCOMPARE(test::environmentOf(engine, "QT_QPA_PLATFORM"), QByteArray("offscreen"));
        QCOMPARE(test::environmentOf(engine, "DISPLAY"), QByteArray());
        for (const char *name : {"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH",
                                 "LANQUE_ENGINE_HELPER", "QTWEBENGINE_DISABLE_SANDBOX"})
            QVERIFY2(!qEnvironmentVariableIsSet(name), name);
    }

    // An ordinary user's renderers run in the engine's sandbox (seccomp, a
    // PID namespace of their own); root's cannot, and the switch that turns
    // it off is in the engine process's environment alone.
    void theSandboxIsOnForAnOrdinaryUser() {
        Panes p;
        p.hidden.Navigate(server.url(QStringLiteral("/message")));
        QVERIFY(p.waitForCompletions(1));
        const bool root = ::geteuid() == 0;
        QCOMPARE(test::environmentOf(p.engine.processId(), "QTWEBENGINE_DISABLE_SANDBOX"),
                 root ? QByteArray("1") : QByteArray());
        const QList<int> renderers = test::engineHelpers(true);
        QVERIFY(!renderers.isEmpty());
        for (const int renderer : renderers) {
            const QByteArray seccomp = test::statusField(renderer, "Seccomp");
            const QList<QByteArray> namespaces = test::statusField(renderer, "NSpid").split('\t');
            QCOMPARE(seccomp, root ? QByteArray("0") : QByteArray("2"));
            QCOMPARE(namespaces.size() > 1, !root);
        }
        qInfo("as %s: renderers %s", root ? "root" : "an ordinary user",
              qPrintable(QString::number(renderers.size())));
    }

    // Started on intent and given nothing, it ends; once both panes' pages
    // are given back, it ends too, and nothing of it is left: no process, no
    // zygote, no folder.
    void itEndsWhenThePanesAreIdle() {
        {
            Panes p;
            p.visible.prepare();
            QTRY_VERIFY_WITH_TIMEOUT(p.engine.isStarted(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), 20000);
        }
        Panes p;
        p.visible.Navigate(server.url(QStringLiteral("/chat")));
        p.hidden.Navigate(server.url(QStringLiteral("/message")));
        QVERIFY(p.waitForCompletions(2));
        const qint64 engine = p.engine.processId();
        QVERIFY(!engineFolders().isEmpty());
        // The page on show keeps it: the hidden pane's page has gone meanwhile.
        QTest::qWait(1000);
        QCOMPARE(p.engine.processId(), engine);
        // A notice in its place gives the visible pane's page back, once idle.
        p.visible.display().showNotice(QStringLiteral("查询失败"));
        QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(engine), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(test::engineHelpers(false), QList<int>{}, 20000);
        QCOMPARE(engineFolders(), QStringList{});
        // The next click starts a new one.
        p.hidden.Navigate(server.url(QStringLiteral("/message?again")));
        QVERIFY(p.waitForCompletions(3));
        QCOMPARE(p.lastEnded(), Ended::Loaded);
        QVERIFY(p.engine.processId() != engine);
    }

    // Each of the two limits holds: the process is there a while before it,
    // and gone a moment after.
    void theIdleLimitsHold() {
        EngineProcessLimits limits;
        limits.unused = 3s;
        limits.afterLastPage = 1500ms;
        Panes p(limits);
        QElapsedTimer since;
        p.visible.prepare();
        since.start();
        QTRY_VERIFY_WITH_TIMEOUT(p.engine.isStarted(), 10000);
        QTest::qWait(int(limits.unused.count() * 8 / 10 - since.elapsed()));
        QVERIFY(p.engine.isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), int(limits.unused.count() * 15 / 10));
        p.visible.Navigate(server.url(QStringLiteral("/chat")));
        QVERIFY(p.waitForCompletions(1));
        p.visible.display().showNotice(QStringLiteral("查询失败")); // the page goes now
        since.start();
        QTest::qWait(int(limits.afterLastPage.count() * 8 / 10));
        QVERIFY(p.engine.isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(),
                                 int(limits.afterLastPage.count() * 15 / 10 - since.elapsed()));
        qInfo("ended %lld ms after the last page", qint64(since.elapsed()));
    }

    // Told to end, the engine process is let go at once: a click meanwhile
    // starts a new one, however long the old one takes to end, and the old
    // one is killed once its time is over.
    void aClickWhileTheEngineEndsStartsANewOne() {
        EngineProcessLimits limits = Panes::shortLimits();
        limits.quit = 10s;
        Panes p(limits);
        p.hidden.Navigate(server.url(QStringLiteral("/message")));
        QVERIFY(p.waitForCompletions(1));
        const qint64 old = p.engine.processId();
        ::kill(pid_t(old), SIGSTOP); // it cannot end by itself now
        QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), 5000);
        QVERIFY(alive(old));
        p.hidden.Navigate(server.url(QStringLiteral("/message?meanwhile")));
        QVERIFY(p.waitForCompletions(2));
        QCOMPARE(p.lastEnded(), Ended::Loaded);
        QVERIFY(p.engine.processId() != old);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(old), 20000);
    }

    // Killed in the middle of a chat: the chat is said as a lost page is, and
    // the next click starts a new engine process; nothing is left of the old one.
    void aKilledEngineIsReplacedAtTheNextClick() {
        Panes p;
        QSignalSpy lost(&p.visible, &BrowserPane::contentLost);
        QSignalSpy stopped(&p.visible, &BrowserPane::engineStopped);
        p.visible.Navigate(server.url(QStringLiteral("/slow")));
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/slow"), 20000);
        const qint64 engine = p.engine.processId();
        ::kill(pid_t(engine), SIGKILL);
        QVERIFY(p.waitForCompletions(1));
        QCOMPARE(p.lastEnded(), Ended::Failed);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(engine), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(engineFolders(), QStringList{}, 10000);
        p.visible.Navigate(server.url(QStringLiteral("/chat")));
        QVERIFY(p.waitForCompletions(2));
        QCOMPARE(p.lastEnded(), Ended::Loaded);
        QVERIFY(p.engine.processId() != engine);
        QCOMPARE(stopped.size(), 0);
    }

    // Engine processes that end before they are ready, as many in a row as
    // the limit: only the last stops the engine, said once on the terminal.
    void startsThatFailInARowStopTheEngine() {
        QTemporaryDir folder;
        EngineProcessLimits limits = Panes::shortLimits();
        limits.failedStarts = 3;
        Panes p(limits, fakeEngine(folder, "exit 1"));
        QSignalSpy stopped(&p.visible, &BrowserPane::engineStopped);
        const QByteArray said = test::standardErrorOf([&] {
            for (int click = 1; click <= 4; ++click) {
                p.visible.Navigate(server.url(QStringLiteral("/chat")));
                QVERIFY(p.waitForCompletions(click));
                QCOMPARE(p.lastEnded(), click < 3 ? Ended::Failed : Ended::EngineStopped);
                QCOMPARE(stopped.size(), click < 3 ? 0 : 1);
            }
        });
        QCOMPARE(said.count('\n'), 1);
        QVERIFY(p.visible.hasEngineStopped());
    }

    // A process killed before it was ready counts as a failed start; one
    // that was ready between two such starts the count again, and one killed
    // after it was ready counts for nothing.
    void aReadyProcessStartsTheCountAgain() {
        EngineProcessLimits limits = Panes::shortLimits();
        limits.failedStarts = 2;
        Panes p(limits);
        const auto killBeforeItIsReady = [&] {
            p.visible.prepare();
            QTRY_VERIFY_WITH_TIMEOUT(p.engine.isStarted(), 10000);
            ::kill(pid_t(p.engine.processId()), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), 10000);
        };
        killBeforeItIsReady();
        for (int round = 1; round <= 2; ++round) {
            p.visible.Navigate(server.url(QStringLiteral("/chat?%1").arg(round)));
            QVERIFY(p.waitForCompletions(round));
            QCOMPARE(p.lastEnded(), Ended::Loaded);
            ::kill(pid_t(p.engine.processId()), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!p.engine.isStarted(), 10000);
        }
        killBeforeItIsReady();
        QVERIFY(!p.visible.hasEngineStopped());
        // Positive control: a second in a row does stop it.
        killBeforeItIsReady();
        QVERIFY(p.visible.hasEngineStopped());
    }

    // A process that answers nothing within the limit is ended, and the
    // click said as failed; the process is gone, not left behind.
    void anEngineThatAnswersNothingIsEnded() {
        QTemporaryDir folder;
        EngineProcessLimits limits = Panes::shortLimits();
        limits.answer = 300ms;
        Panes p(limits, fakeEngine(folder, "exec sleep 600"));
        p.visible.Navigate(server.url(QStringLiteral("/chat")));
        QTRY_VERIFY_WITH_TIMEOUT(p.engine.isStarted(), 10000);
        const qint64 engine = p.engine.processId();
        QVERIFY(alive(engine));
        QVERIFY(p.waitForCompletions(1));
        QCOMPARE(p.lastEnded(), Ended::Failed);
        QTRY_VERIFY_WITH_TIMEOUT(!alive(engine), 10000);
    }

    // Two windows each have their own.
    void eachWindowHasItsOwn() {
        Panes one;
        Panes two;
        one.hidden.Navigate(server.url(QStringLiteral("/message?1")));
        two.hidden.Navigate(server.url(QStringLiteral("/message?2")));
        QVERIFY(one.waitForCompletions(1) && two.waitForCompletions(1));
        QVERIFY(one.engine.processId() != two.engine.processId());
        QCOMPARE(engineProcesses().size(), 2);
    }

    // The window going ends its engine process with it.
    void theEngineGoesWithTheWindow() {
        qint64 engine = 0;
        {
            Panes p;
            p.hidden.Navigate(server.url(QStringLiteral("/message")));
            QVERIFY(p.waitForCompletions(1));
            engine = p.engine.processId();
        }
        QVERIFY(!alive(engine));
        QCOMPARE(engineFolders(), QStringList{});
    }
};

#include "test_engine_process.moc"

int main(int argc, char *argv[]) {
    // The engine's folders go where this test alone looks.
    QTemporaryDir temporary;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    return lanque::test::run<TestEngineProcess>(argc, argv);
}
