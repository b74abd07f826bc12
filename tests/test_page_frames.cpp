// A page on show in the visible pane: the frames the engine process draws of
// it, refreshed as it changes; the keys and the pointer given to it; its
// title as its name for a screen reader, and Tab passing it by; and, once
// the engine process is gone, what it showed, as a still.
#include "tests/support/EngineProcesses.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <csignal>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

class TestPageFrames : public QObject {
    Q_OBJECT

    LoopbackServer server{[](const QByteArray &target) {
        if (target.startsWith("/key/") || target.startsWith("/clicked"))
            return LoopbackServer::page("<p>noted</p>");
        if (target == "/changing")
            return LoopbackServer::page(
                "<title>changing</title><body style='margin:0;background:#00f'><script>"
                "setTimeout(() => document.body.style.background = '#0f0', 700)</script></body>");
        if (target == "/hairline")
            return LoopbackServer::page(
                "<body style='margin:0'><div style='position:absolute;left:10px;top:0;"
                "width:0.5px;height:20px;background:#f00'></div></body>");
        if (target == "/retitled")
            return LoopbackServer::page(
                "<meta charset='utf-8'><title>before</title><body style='margin:0'><script>"
                "setTimeout(() => document.title = '后来', 700)</script></body>");
        if (target == "/typing")
            return LoopbackServer::page(
                "<title>typing</title><body style='margin:0'><div onclick=\"fetch('/clicked')\""
                " style='width:100vw;height:100vh;background:#00f'></div><script>"
                "addEventListener('keydown', e => fetch('/key/' + e.key))</script></body>");
        return LoopbackServer::page("<title>a chat</title>"
                                    "<body style='margin:0;background:#00f'>chat</body>");
    }};

private Q_SLOTS:
    // What the page draws is on show, and so is what it draws next.
    void theFramesFollowThePage() {
        PaneFixture f(true);
        const QRect whole(QPoint(0, 0), f.host->size() * f.host->devicePixelRatio());
        f.pane.Navigate(server.url(QStringLiteral("/changing")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(QColor(0, 0, 255)), whole, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(QColor(0, 255, 0)), whole, 10000);
    }

    // Drawn at the window's scale, not enlarged to it: half a CSS pixel is
    // one pixel of the screen at any scale.
    void theFramesAreAtTheWindowsScale() {
        PaneFixture f(true);
        f.pane.Navigate(server.url(QStringLiteral("/hairline")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_VERIFY_WITH_TIMEOUT(!f.areaOf(QColor(255, 0, 0)).isEmpty(), 10000);
        const qreal scale = f.host->devicePixelRatio();
        QCOMPARE(f.areaOf(QColor(255, 0, 0)).width(), 1);
        QCOMPARE(f.areaOf(QColor(255, 0, 0)).height(), qRound(20 * scale));
    }

    // A screen reader meets the page by its title, as it changes, and no
    // document inside; Tab walks past it.
    void itIsNamedForItsTitle() {
        PaneFixture f(true);
        f.host->setAccessibleName(QStringLiteral("QQ在线状态"));
        f.pane.Navigate(server.url(QStringLiteral("/retitled")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_VERIFY_WITH_TIMEOUT(test::pageSurface(f.host.get()), 10000);
        QWidget *surface = test::pageSurface(f.host.get());
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(surface);
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(page->text(QAccessible::Name), QStringLiteral("before"), 10000);
        QCOMPARE(page->childCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(page->text(QAccessible::Name), QStringLiteral("后来"), 10000);
        QVERIFY(!(surface->focusPolicy() & Qt::TabFocus));
        QVERIFY(surface->focusPolicy() & Qt::ClickFocus);
    }

    // A click on the page, then keys: both reach it.
    void thePointerAndTheKeysReachThePage() {
        PaneFixture f(true);
        f.pane.Navigate(server.url(QStringLiteral("/typing")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(QColor(0, 0, 255)).size(), QSize(121, 59), 10000);
        QWidget *surface = test::pageSurface(f.host.get());
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/clicked"), 10000);
        QTRY_VERIFY(surface->hasFocus());
        QTest::keyClicks(surface, QStringLiteral("ab"));
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/key/a"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/key/b"), 10000);
    }

    // The engine process killed: the pane says the page is lost and still
    // shows what it showed.
    void whatWasOnShowStaysAsAStill() {
        PaneFixture f(true);
        QSignalSpy lost(&f.pane, &BrowserPane::contentLost);
        f.pane.Navigate(server.url(QStringLiteral("/chat")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(QColor(0, 0, 255)), QRect(0, 0, 121, 59), 10000);
        ::kill(pid_t(f.engine.processId()), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.engine.isStarted(), 10000);
        QCOMPARE(f.areaOf(QColor(0, 0, 255)), QRect(0, 0, 121, 59));
    }
};

#include "test_page_frames.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestPageFrames>(argc, argv);
}
