// Where a page may lead the desktop, on the real engine against loopback
// services (the rule on its own is test_hand_off_grant's).
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;
using namespace std::chrono_literals;

class TestHandOff : public QObject {
    Q_OBJECT

    LoopbackServer server{[](const QByteArray &target) {
        const QByteArray path = target.split('?').first();
        if (path == "/to-client")
            return LoopbackServer::redirect("tencent://message/?uin=1");
        if (path == "/to-skype")
            return LoopbackServer::redirect("callto://premiumline");
        if (path == "/slow-to-client") { // the test moves the pane's clock on meanwhile
            LoopbackServer::Response slow = LoopbackServer::redirect("tencent://slow");
            slow.delayMs = 500;
            return slow;
        }
        if (path == "/script-to-skype") // as it loads, and it never finishes loading
            return LoopbackServer::page(
                "<script>location = 'callto://premiumline'</script><img src='/never.png'>");
        if (path == "/refresh-to-skype")
            return LoopbackServer::page(
                "<meta http-equiv='refresh' content='0;url=callto://premiumline'>");
        if (path == "/refresh-to-client")
            return LoopbackServer::page(
                "<meta http-equiv='refresh' content='0;url=tencent://refreshed'>");
        if (path == "/slow-refresh-to-client")
            return LoopbackServer::page(
                "<meta http-equiv='refresh' content='1;url=tencent://refreshed'>");
        if (path == "/stuck-image")
            return LoopbackServer::page("<p>chat</p><img src='/never.png'>");
        if (path == "/never.png" || path == "/silent") {
            LoopbackServer::Response never;
            never.answered = false;
            return never;
        }
        return LoopbackServer::page("<p>page</p>");
    }};

private Q_SLOTS:
    // What a click may lead to reaches the desktop; anything else is refused,
    // and the navigation ends then, long before its time limit.
    void aClickLeadsOnlyWhereItAsked_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<Ended>("ended");
        QTest::newRow("the client, by the server")
            << "/to-client" << QStringList{QStringLiteral("tencent://message/?uin=1")}
            << Ended::HandedOff;
        QTest::newRow("skype, by the server") << "/to-skype" << QStringList() << Ended::Refused;
        QTest::newRow("skype, by the page's own script")
            << "/script-to-skype" << QStringList() << Ended::Refused;
        // Its redirect comes, as far as the pane can tell, later than a click's first 5 s.
        QTest::newRow("the client, by a slow server")
            << "/slow-to-client" << QStringList{QStringLiteral("tencent://slow")}
            << Ended::HandedOff;
    }
    void aClickLeadsOnlyWhereItAsked() {
        QFETCH(QString, path);
        QFETCH(QStringList, opened);
        QFETCH(Ended, ended);
        PaneFixture f(false, std::chrono::minutes(10));
        f.pane.Navigate(server.url(path), {QStringLiteral("tencent")});
        if (path == u"/slow-to-client") {
            QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains(path.toLatin1()), 20000);
            f.clockAhead = 6s;
        }
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, ended);
        QCOMPARE(f.desktop.opened, opened);
    }

    // A page that has arrived may still refresh its way to the client, within
    // 5 s of its arrival, once: here 4 s after it, by the pane's clock.
    void aSlowRefreshReachesTheClient() {
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/slow-refresh-to-client")),
                        {QStringLiteral("tencent")});
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, Ended::Loaded);
        f.clockAhead = 3s;
        QTRY_COMPARE_WITH_TIMEOUT(f.desktop.opened,
                                  QStringList{QStringLiteral("tencent://refreshed")}, 20000);
    }

    // A click for an application whose chance is over with nothing handed
    // off is told so, once: at once when it led elsewhere or found no page,
    // and once its page has had its time after arriving.
    void aClickThatHandsNothingOffIsTold_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("toldAtOnce");
        QTest::addColumn<bool>("told");
        QTest::newRow("led elsewhere by the server") << "/to-skype" << true << true;
        QTest::newRow("led elsewhere by its script") << "/script-to-skype" << true << true;
        QTest::newRow("led elsewhere by its refresh") << "/refresh-to-skype" << true << true;
        QTest::newRow("a page that stays") << "/page" << false << true;
        // Positive controls: the client got the address.
        QTest::newRow("the client, by the server") << "/to-client" << false << false;
        QTest::newRow("the client, by a slow refresh")
            << "/slow-refresh-to-client" << false << false;
    }
    void aClickThatHandsNothingOffIsTold() {
        QFETCH(QString, path);
        QFETCH(bool, toldAtOnce);
        QFETCH(bool, told);
        PaneFixture f;
        QSignalSpy nothing(&f.pane, &BrowserPane::handedOffNothing);
        const NavigationId id = f.pane.Navigate(server.url(path), {QStringLiteral("tencent")});
        QVERIFY(f.waitForCompletions(1));
        if (toldAtOnce)
            QTRY_COMPARE_WITH_TIMEOUT(nothing.size(), 1, 5000);
        else
            QCOMPARE(nothing.size(), 0); // the page still has its time
        // A slow refresh reaches the client within it.
        if (path == u"/slow-refresh-to-client")
            QTRY_COMPARE_WITH_TIMEOUT(f.desktop.opened.size(), 1, 20000);
        f.clockAhead = 6s;
        if (told)
            QTRY_COMPARE_WITH_TIMEOUT(nothing.size(), 1, 5000);
        QTest::qWait(600); // past two looks of the pane's
        QCOMPARE(nothing.size(), told ? 1 : 0);
        if (told)
            QCOMPARE(nothing.first().first().value<NavigationId>(), id);
    }

    // A page's refresh elsewhere is refused; the same refresh to the client,
    // in a pane beside it, shows it had its time.
    void aRefreshElsewhereIsRefused() {
        PaneFixture elsewhere;
        PaneFixture control;
        elsewhere.pane.Navigate(server.url(QStringLiteral("/refresh-to-skype")),
                                {QStringLiteral("tencent")});
        control.pane.Navigate(server.url(QStringLiteral("/refresh-to-client")),
                              {QStringLiteral("tencent")});
        QTRY_COMPARE_WITH_TIMEOUT(control.desktop.opened,
                                  QStringList{QStringLiteral("tencent://refreshed")}, 20000);
        QVERIFY(elsewhere.waitForCompletions(1));
        QVERIFY(elsewhere.desktop.opened.isEmpty());
    }

    // The time limit is for reaching the page: one that arrived is not ended
    // for what it then loads. A silent service beside it shows the limit ran out.
    void aStuckImageIsNoFailure() {
        PaneFixture stuck(true, 2s);
        PaneFixture silent(true, 2s);
        stuck.pane.Navigate(server.url(QStringLiteral("/stuck-image")));
        silent.pane.Navigate(server.url(QStringLiteral("/silent")));
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/never.png"), 20000);
        QVERIFY(silent.waitForCompletions(1));
        QCOMPARE(silent.completions.first().ended, Ended::TimedOut);
        QVERIFY2(stuck.completions.isEmpty() || stuck.completions.first().ended == Ended::Loaded,
                 "the page that arrived was ended");
    }
};

#include "test_hand_off.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestHandOff>(argc, argv);
}
