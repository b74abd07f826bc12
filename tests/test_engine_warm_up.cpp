// The engine made ready before the first click: a step at a time from the
// event loop, with no page, no renderer and no request; a navigation while
// the steps are under way finishes them, and nothing starts twice.
#include "tests/support/EngineProcesses.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

class TestEngineWarmUp : public QObject {
    Q_OBJECT

    LoopbackServer server{[](const QByteArray &) { return LoopbackServer::page("<p>chat</p>"); }};

private Q_SLOTS:
    // First in this process: the engine has not been loaded before it.
    void gettingReadyStartsTheEngineWithNoPage() {
        PaneFixture f;
        f.pane.prepare();
        QVERIFY(!f.engine.isStarted()); // from the event loop, not inside the call
        QTRY_VERIFY_WITH_TIMEOUT(f.engine.isStarted(), 20000);
        QTest::qWait(200); // its last step, the profile, has had its turn
        QVERIFY(server.targets.isEmpty());
        QCOMPARE(test::engineHelpers(true), QList<int>{});
        // Ready, the first navigation loads as any later one does.
        f.pane.Navigate(server.url(QStringLiteral("/chat")));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, Ended::Loaded);
        QCOMPARE(server.targets, QList<QByteArray>{"/chat"});
        QVERIFY(!test::engineHelpers(true).isEmpty()); // a page has a renderer
    }

    // A click while the engine is getting ready does what is left at once;
    // the steps left then do nothing more.
    void aNavigationMeanwhileFinishesTheSteps() {
        server.targets.clear();
        PaneFixture f;
        f.pane.prepare();
        f.pane.prepare();                  // a second reach starts nothing more
        QCoreApplication::processEvents(); // the first step
        f.pane.Navigate(server.url(QStringLiteral("/first")));
        QVERIFY(f.engine.isStarted());
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, Ended::Loaded);
        f.pane.Navigate(server.url(QStringLiteral("/second")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.last().ended, Ended::Loaded);
        QCOMPARE(server.targets, (QList<QByteArray>{"/first", "/second"}));
    }
};

#include "test_engine_warm_up.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngineWarmUp>(argc, argv);
}
