// The engine can be stopped for good only once in a process: this test has a
// process of its own.
#include "tests/support/CaughtTerminal.h"
#include "tests/support/EngineProcesses.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/Pixels.h"

#include <QSignalSpy>

using namespace lanque;
using test::EngineWindow;

namespace {
const QByteArray StoppedLine = "lanque: the browser engine can no longer start its helper process "
                               "(QtWebEngineProcess); restart the program";
} // namespace

class TestEngineStopped : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With every helper process gone the engine can render nothing more: the
    // window says so where the engine is used, never as an answer of the
    // service. Presence is asked without the engine and goes on as ever.
    void aStoppedEngineIsSaidWhereItIsUsed() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        QSignalSpy reports(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 20000);
        QVERIFY((reports.last().at(2).value<Ended>() == Ended::Loaded));
        QVERIFY(test::killEngineHelpers(false) > 0);
        // Two renderers in a row that die before their first page: the engine
        // can start none any more.
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 20000);
        w.c().cmdTliao->click();
        QVERIFY(w.statusSettles(test::EngineStoppedText));
        QVERIFY(w.badgeIsOffline());
        w.query(QStringLiteral("seller"));
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        w.c().cmdTliao->click();
        QVERIFY(w.statusSettles(test::EngineStoppedText));
        QCOMPARE(reports.last().at(2).value<Ended>(), Ended::EngineStopped);
        w.c().cmdQQ->click();
        w.c().cmdQliao->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.notice() && w.notice()->isVisible() &&
                                     w.notice()->text() == test::EngineStoppedText,
                                 20000);
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(w.pane(), Qt::green).size(), QSize(77, 22), 20000);
        QVERIFY(w.notice()->isHidden());
        // Said on the terminal once, for all the clicks that found it stopped.
        QCOMPARE(test::linesOnTerminal(StoppedLine), 1);
    }
};

#include "test_engine_stopped.moc"

int main(int argc, char *argv[]) {
    return lanque::test::runCatchingTerminal<TestEngineStopped>(argc, argv);
}
