// A page cannot hold a renderer for good: not by an endless script, not by
// taking the machine's memory, and a renderer killed now and then does not
// stop the engine. Renderers are killed here: a process of its own.
#include "tests/support/CaughtTerminal.h"
#include "tests/support/EngineProcesses.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;
using namespace std::chrono_literals;

class TestRendererLimits : public QObject {
    Q_OBJECT

    LoopbackServer site{[](const QByteArray &target) {
        if (target == "/endless") // its report leaves as the loop begins
            return LoopbackServer::page(
                "<p>hung</p><script>fetch('/report/looping'); while (true) {}</script>");
        if (target == "/hangs-later") // arrives, never ends loading, and loops
            return LoopbackServer::page("<p>shown</p><img src='/never.png'><script>"
                                        "fetch('/report/looping').then(() => { while (true) {} });"
                                        "</script>");
        if (target == "/heap-limit")
            return LoopbackServer::page("<script>fetch('/report/heap-limit/' +"
                                        " performance.memory.jsHeapSizeLimit)</script>");
        if (target == "/never.png") {
            LoopbackServer::Response never;
            never.answered = false;
            return never;
        }
        if (target == "/greedy") // 64 MB at a time, touched, up to 2 GiB
            return LoopbackServer::page(
                "<script>const kept = []; const more = () => {"
                " if (kept.length < 32) { kept.push(new Uint8Array(64 << 20).fill(1));"
                " setTimeout(more, 50); } }; more();</script>");
        if (target == "/blob-hog") // 64 MiB at a time, up to 3 GiB, kept by the program
            return LoopbackServer::page(
                "<script>const kept = []; const more = () => {"
                " if (kept.length < 48) { kept.push(new Blob([new Uint8Array(64 << 20).fill(1)]));"
                " fetch('/report/blobs/' + kept.length); setTimeout(more, 50); } }; more();"
                "</script>");
        if (target == "/heapful") // script objects until the script heap is full
            return LoopbackServer::page(
                "<script>const kept = []; const more = () => {"
                " for (let i = 0; i < 100000; ++i) kept.push({n: i, s: 'x' + i});"
                " setTimeout(more, 0); }; more();</script>");
        if (target == "/slow") {
            LoopbackServer::Response slow = LoopbackServer::page("<p>slow</p>");
            slow.delayMs = 3000;
            return slow;
        }
        return LoopbackServer::page("<p>page</p>");
    }};

    static Ended lastEnded(PaneFixture &f) { return f.completions.last().ended; }

private Q_SLOTS:
    // Each pane's page has a renderer of its own.
    void eachPaneHasItsOwnRenderer() {
        QTRY_VERIFY_WITH_TIMEOUT(test::engineHelpers(true).isEmpty(), 20000);
        PaneFixture visible(true, 10min);
        EnginePane hidden(visible.engine, visible.desktop, nullptr, 10min);
        QSignalSpy hiddenEnded(&hidden, &BrowserPane::NavigateComplete2);
        visible.pane.Navigate(site.url(QStringLiteral("/page")));
        hidden.Navigate(site.url(QStringLiteral("/other")));
        QVERIFY(visible.waitForCompletions(1));
        QTRY_COMPARE_WITH_TIMEOUT(hiddenEnded.size(), 1, 20000);
        QCOMPARE(lastEnded(visible), Ended::Loaded);
        QCOMPARE(hiddenEnded.first().at(2).value<Ended>(), Ended::Loaded);
        QCOMPARE(test::engineHelpers(true).size(), 2);
    }

    // A page stuck in its script in one pane holds no click in the other:
    // its page loads long before any renderer's limit, which the stuck one
    // is given in full.
    void aStuckPageHoldsNoOtherPane() {
        RendererLimits limits;
        limits.answer = 10s;
        limits.retiredAnswer = 10s;
        PaneFixture visible(true, 10min, test::loopbackSites(), limits);
        EnginePane hidden(visible.engine, visible.desktop, nullptr, 10min);
        site.targets.clear();
        hidden.Navigate(site.url(QStringLiteral("/endless")));
        QTRY_VERIFY_WITH_TIMEOUT(site.targets.contains("/report/looping"), 20000);
        QElapsedTimer clicked;
        clicked.start();
        visible.pane.Navigate(site.url(QStringLiteral("/page?beside-the-stuck-one")));
        QVERIFY(visible.waitForCompletions(1));
        QCOMPARE(lastEnded(visible), Ended::Loaded);
        QVERIFY2(clicked.elapsed() < 5000, qPrintable(QString::number(clicked.elapsed())));
    }

    // An endless script holds its renderer; the next navigation ends it and
    // loads at once, long before its time limit.
    void anEndlessScriptIsEndedByTheNextNavigation() {
        site.targets.clear(); // a stuck page of the test before may have reported too
        QTRY_VERIFY_WITH_TIMEOUT(test::engineHelpers(true).isEmpty(), 20000);
        PaneFixture f(true, 10min);
        f.pane.Navigate(site.url(QStringLiteral("/endless")));
        // The next navigation must find the script running, not cut its page short first.
        QTRY_VERIFY_WITH_TIMEOUT(site.targets.contains("/report/looping"), 20000);
        QVERIFY(!test::engineHelpers(true).isEmpty());
        const QList<int> stuck = test::engineHelpers(true);
        f.pane.Navigate(site.url(QStringLiteral("/page?after")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.at(1).ended, Ended::Loaded);
        // Ended, not waited for: it is gone a moment after the next page arrived.
        for (int pid : stuck)
            QTRY_VERIFY2_WITH_TIMEOUT(!test::engineHelpers(true).contains(pid),
                                      "the stuck renderer lives on", 5000);
        QVERIFY(!f.engine.hasStopped());
    }

    // The limits the program gives its renderers.
    void theProgramsLimits() {
        const RendererLimits limits;
        QCOMPARE(limits.answer, 2000ms);
        QCOMPARE(limits.retiredAnswer, 1000ms);
        QCOMPARE(limits.settle, 200ms);
        QCOMPARE(limits.memoryCheck, 200ms);
        QCOMPARE(limits.rendererMemoryKiB, 512 * 1024);
        QCOMPARE(limits.programGrowthKiB, 384 * 1024);
    }

    // The next page waits for no stuck retired page: it loads long before
    // the limit that page's renderer is given, and that renderer is ended
    // once its limit is over.
    void theNextPageWaitsForNoStuckRenderer() {
        RendererLimits limits;
        limits.retiredAnswer = 3s;
        PaneFixture f(true, 10min, test::loopbackSites(), limits);
        site.targets.clear();
        f.pane.Navigate(site.url(QStringLiteral("/endless")));
        QTRY_VERIFY_WITH_TIMEOUT(site.targets.contains("/report/looping"), 20000);
        const QList<int> stuck = test::engineHelpers(true);
        QCOMPARE(stuck.size(), 1);
        QElapsedTimer clicked;
        clicked.start();
        f.pane.Navigate(site.url(QStringLiteral("/page?after")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.at(1).ended, Ended::Loaded);
        QVERIFY2(clicked.elapsed() < limits.retiredAnswer.count() * 3 / 4,
                 qPrintable(QString::number(clicked.elapsed())));
        QVERIFY(test::engineHelpers(true).contains(stuck.first()));
        QTRY_VERIFY_WITH_TIMEOUT(!test::engineHelpers(true).contains(stuck.first()), 10000);
    }

    // A page that arrived and hangs while it still loads is found out when
    // its navigation's time runs out: its renderer is ended, and the
    // navigation fails with it.
    void aPageThatHangsAfterArrivingIsEnded() {
        PaneFixture f(true, 2s);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(site.url(QStringLiteral("/hangs-later")));
        QTRY_VERIFY_WITH_TIMEOUT(site.targets.contains("/report/looping"), 20000);
        QVERIFY(lost.wait(20000));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(lastEnded(f), Ended::Failed);
        QVERIFY(!f.engine.hasStopped());
    }

    // A page that takes memory without end is ended at the ceiling.
    void aGreedyPageIsEnded() {
        PaneFixture f(true, 1min);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(site.url(QStringLiteral("/greedy")));
        QVERIFY(lost.wait(30000));
        f.pane.Navigate(site.url(QStringLiteral("/page?after-greedy")));
        QVERIFY(QTest::qWaitFor(
            [&] { return !f.completions.isEmpty() && lastEnded(f) == Ended::Loaded; }, 30000));
    }

    // A page that has the engine process keep its memory, in blobs, loses
    // its renderer, and the engine process what it kept for it.
    void aPageCannotMakeTheProgramHoldMemory() {
        PaneFixture f(true, 1min);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(site.url(QStringLiteral("/page?before")));
        QVERIFY(f.waitForCompletions(1));
        const qint64 engine = f.engine.processId();
        QVERIFY(engine > 0);
        const double before = test::residentMiB(engine);
        double most = before;
        f.pane.Navigate(site.url(QStringLiteral("/blob-hog")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                most = std::max(most, test::residentMiB(engine));
                return !lost.isEmpty();
            },
            60000));
        qInfo("engine process: %.0f MiB before, %.0f MiB at most, %.0f MiB after; blobs: %s",
              before, most, test::residentMiB(engine), site.targets.last().constData());
        // The ceiling, and what a few more blobs add before the next look.
        QVERIFY2(most - before < 384 + 256, qPrintable(QString::number(most - before)));
        f.pane.Navigate(site.url(QStringLiteral("/page?after-blobs")));
        QVERIFY(QTest::qWaitFor(
            [&] { return f.completions.size() == 3 && lastEnded(f) == Ended::Loaded; }, 30000));
        QCOMPARE(f.engine.processId(), engine);
        QTRY_VERIFY_WITH_TIMEOUT(test::residentMiB(engine) - before < 128, 10000);
    }

    // A page that fills the script heap loses its renderer, and the report
    // the script engine writes as it goes does not reach the terminal.
    void aFullScriptHeapIsEndedQuietly() {
        QVERIFY2(test::terminal().startsWith(test::TerminalMark), "the terminal is not caught");
        PaneFixture f(true, 1min);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(site.url(QStringLiteral("/heapful")));
        QVERIFY(lost.wait(60000));
        QVERIFY2(!test::terminal().contains("<---"), test::terminal().constData());
        f.pane.Navigate(site.url(QStringLiteral("/page?after-heapful")));
        QVERIFY(QTest::qWaitFor(
            [&] { return !f.completions.isEmpty() && lastEnded(f) == Ended::Loaded; }, 30000));
    }

    // The script heap a page gets has a ceiling far below the renderer's.
    void theScriptHeapHasACeiling() {
        PaneFixture f(true, 1min);
        f.pane.Navigate(site.url(QStringLiteral("/heap-limit")));
        const QByteArray prefix = "/report/heap-limit/";
        QByteArray report;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QByteArray &target : std::as_const(site.targets)) {
                    if (target.startsWith(prefix))
                        report = target.mid(prefix.size());
                }
                return !report.isEmpty();
            },
            20000));
        const qint64 limit = report.toLongLong();
        QVERIFY2(limit > 0 && limit <= 300ll << 20, report.constData());
    }

    // Two renderers killed with no page in between: two failures, then an
    // answer as ever. The engine has not stopped.
    void twoKilledRenderersThenAnAnswer() {
        PaneFixture f(true, 1min);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(site.url(QStringLiteral("/page?first")));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(lastEnded(f), Ended::Loaded);
        QVERIFY(test::killEngineHelpers(true) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 20000);
        f.pane.Navigate(site.url(QStringLiteral("/slow")));
        QVERIFY(QTest::qWaitFor([] { return !test::engineHelpers(true).isEmpty(); }, 20000));
        QVERIFY(test::killEngineHelpers(true) > 0);
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(lastEnded(f), Ended::Failed);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 2, 20000);
        f.pane.Navigate(site.url(QStringLiteral("/page?answered")));
        QVERIFY(f.waitForCompletions(3));
        QCOMPARE(lastEnded(f), Ended::Loaded);
        QVERIFY(!f.engine.hasStopped());
    }
};

#include "test_renderer_limits.moc"

int main(int argc, char *argv[]) {
    return lanque::test::runCatchingTerminal<TestRendererLimits>(argc, argv);
}
