// The engine can be stopped for good only once in a process: this test has a
// process of its own.
#include "tests/support/EngineProcesses.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/TestMain.h"

using namespace lanque;
using test::EngineWindow;

class TestEngineStopped : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With every helper process gone the engine can render nothing more: the
    // window says so, never as an answer of the service.
    void aStoppedEngineIsSaidOnce() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        w.query(QStringLiteral("seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        QVERIFY(test::killEngineHelpers(false) > 0);
        w.query(QStringLiteral("offline-seller"));
        QVERIFY(w.statusSettles(EngineStoppedText));
        QVERIFY(w.badgeIsOffline());
        w.query(QStringLiteral("seller"));
        QCOMPARE(w.c().lblTStatus->text(), EngineStoppedText);
        w.c().cmdQQ->click();
        w.c().cmdQchaxun->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.notice() && w.notice()->isVisible() &&
                                     w.notice()->text() == EngineStoppedText,
                                 20000);
        QCOMPARE(w.c().lblTStatus->text(), EngineStoppedText);
    }
};

#include "test_engine_stopped.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngineStopped>(argc, argv);
}
