/*
 * Sends a browser pane to HTTP servers on the loopback address and checks what it reports back.
 * The shared server picks its answer by path, and a test builds a PaneFixture, navigates, waits
 * for completions and then compares their ids, order, addresses and endings. The fixture's desktop
 * records addresses handed to other applications, so a page that loaded can be told from an
 * address that left the pane. The number given to waitForCompletions is a total for the fixture,
 * so after a second navigation a test waits for 2, not for 1 more.
 */
#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

namespace {

// The query is cut off before the paths are compared, so /page?a=%20b and /page?next both reach
// the plain page at the end, as does any path not named here. Even the image asked for by
// /odd-characters gets that page, since its test looks only at what was requested.
LoopbackServer::Response serve(const QByteArray &target) {
    const QByteArray path = target.split('?').first();
    if (path == "/redirect")
        return LoopbackServer::redirect("/landed.png");
    if (path == "/landed.png")
        return LoopbackServer::image(test::solidPng(40, 20, Qt::red));
    if (path == "/error")
        return LoopbackServer::page("<p>server error</p>", 500);
    // Redirects to itself, so no answer ever ends the chain: the navigation can finish only when
    // the engine gives up following it.
    if (path == "/loop")
        return LoopbackServer::redirect("/loop");
    // Characters a URL may not hold, which the engine sends as they are.
    if (path == "/odd-characters")
        return LoopbackServer::page("<img src='/image|{^.png?q=|{^'>");
    if (path == "/to-odd-characters")
        return LoopbackServer::redirect("/page|{^?q=|{^");
    if (path == "/to-qq-client")
        return LoopbackServer::redirect("tencent://message/?uin=123&Site=maker.test&Menu=yes");
    if (path == "/to-other-scheme")
        return LoopbackServer::redirect("ftp://127.0.0.1/file");
    // Three seconds leave room for a second navigation to start while this answer is still
    // outstanding.
    if (path == "/slow") {
        LoopbackServer::Response slow;
        slow.body = "<p>slow</p>";
        slow.delayMs = 3000;
        return slow;
    }
    return LoopbackServer::page("<p>page</p>");
}

} // namespace

// The server lives as long as the test object and no test empties its list of targets. A test that
// looks for a path there must therefore use one that the other tests do not request.
class TestEngine : public QObject {
    Q_OBJECT

    LoopbackServer server{serve};

private Q_SLOTS:
    // An address on the site with '|', '{' or '^' in it, for an image or as a
    // redirect, reaches the site and loads.
    void onSiteAddressesWithOddCharactersLoad() {
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/odd-characters")));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.last().ended, Ended::Loaded);
        const auto askedFor = [this](const QByteArray &path) {
            return QTest::qWaitFor(
                [&] {
                    for (const QByteArray &target : std::as_const(server.targets)) {
                        // Percent-encoding is undone first, so '|' and '%7C' count as the same:
                        // what matters is that the characters arrive, not how they are written.
                        // The ending is compared as well as the start, so a query that was cut or
                        // altered does not match.
                        const QByteArray plain = QByteArray::fromPercentEncoding(target);
                        if (plain.startsWith(path) && plain.endsWith("q=|{^"))
                            return true;
                    }
                    return false;
                },
                20000);
        };
        // A page can be reported as loaded although its image failed, so the server's own list has
        // to show the image request.
        QVERIFY(askedFor("/image|{^.png"));
        f.pane.Navigate(server.url(QStringLiteral("/to-odd-characters")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.last().ended, Ended::Loaded);
        QVERIFY(askedFor("/page|{^"));
    }

    void reportsWhereANavigationEnded_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("redirect followed") << server.url(QStringLiteral("/redirect"))
                                           << server.url(QStringLiteral("/landed.png")) << true;
        // The address must come back as it was given: %20 decoded to a blank would fail the
        // comparison.
        QTest::newRow("plain page") << server.url(QStringLiteral("/page?a=%20b"))
                                    << server.url(QStringLiteral("/page?a=%20b")) << true;
        // The server does answer here, with a body, yet status 500 has to count as not loaded.
        QTest::newRow("http error") << server.url(QStringLiteral("/error"))
                                    << server.url(QStringLiteral("/error")) << false;
        QTest::newRow("redirect loop")
            << server.url(QStringLiteral("/loop")) << server.url(QStringLiteral("/loop")) << false;
        // Nothing answers at this port, so there is no response to take an address from, and the
        // address asked for is the one expected back.
        const QString refused =
            QStringLiteral("http://127.0.0.1:%1/nothing").arg(LoopbackServer::closedPort());
        QTest::newRow("refused connection") << refused << refused << false;
    }
    void reportsWhereANavigationEnded() {
        QFETCH(QString, address);
        QFETCH(QString, reached);
        QFETCH(bool, loaded);
        PaneFixture f;
        const NavigationId id = f.pane.Navigate(address);
        QVERIFY(f.waitForCompletions(1));
        // Nothing more is reported for the same navigation: by the time the
        // next one is, it would have been.
        const NavigationId next = f.pane.Navigate(server.url(QStringLiteral("/page?next")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.size(), 2);
        // A first navigation reported twice would also fill two places. The id at index 1 shows
        // that the second report belongs to the second navigation.
        QCOMPARE(f.completions.at(1).id, next);
        QCOMPARE(f.completions.first().id, id);
        QCOMPARE(f.completions.first().reached, reached);
        QCOMPARE(f.completions.first().loaded, loaded);
        QVERIFY(f.desktop.opened.isEmpty());
    }

    // The local page is plain red and the page loaded after it plain blue, so the colour on the
    // pane tells which of them was drawn. That catches a file that is shown even though its
    // navigation was reported as failed.
    void redirectToLocalFileNeverLoadsIt() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("local.html"));
        QFile local(path);
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("<body style='margin:0;background:#ff0000'>local</body>");
        // Closing writes the buffered bytes out. Without it the file could still be empty, and
        // loading it would show no red to find.
        local.close();
        const QByteArray fileUrl = QUrl::fromLocalFile(path).toEncoded();
        // The callback refers to fileUrl instead of copying it, so fileUrl has to be declared
        // before the server and outlive it.
        LoopbackServer toFile(
            [&](const QByteArray &) { return LoopbackServer::redirect(fileUrl); });

        PaneFixture f(true);
        f.pane.Navigate(toFile.url(QStringLiteral("/to-file")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(!f.completions.first().loaded);
        QVERIFY(!f.completions.first().reached.startsWith(QStringLiteral("file:")));
        // Watched until a page loaded after it is on the screen: red never shows.
        LoopbackServer blue([](const QByteArray &) {
            return LoopbackServer::page("<body style='margin:0;background:#0000ff'>next</body>");
        });
        f.pane.Navigate(blue.url(QStringLiteral("/")));
        bool redShown = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Once set it stays set, so red seen at one poll and gone at the next still fails
                // the test.
                redShown = redShown || !f.areaOf(Qt::red).isEmpty();
                // Waits for blue over the full 121 by 59 pane, so that no part of it can still
                // show what was there before.
                return f.areaOf(QColor(0, 0, 255)).size() == QSize(121, 59);
            },
            20000));
        QVERIFY(!redShown);
        QVERIFY(f.desktop.opened.isEmpty());
        // The same page served over http does show: the check above can see it.
        LoopbackServer served([](const QByteArray &) {
            return LoopbackServer::page("<body style='margin:0;background:#ff0000'>web</body>");
        });
        f.pane.Navigate(served.url(QStringLiteral("/")));
        // The third completion: the redirect to the file and the blue page account for the first
        // two.
        QVERIFY(f.waitForCompletions(3));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(Qt::red), QRect(0, 0, 121, 59), 10000);
    }

    void messengerSchemeFromServerGoesToTheDesktop() {
        PaneFixture f;
        const QString client =
            QStringLiteral("tencent://message/?uin=123&Site=maker.test&Menu=yes");
        // Unlike the other navigations here, this one passes a list of schemes, holding the scheme
        // its redirect leads to.
        const NavigationId id = f.pane.Navigate(server.url(QStringLiteral("/to-qq-client")),
                                                {QStringLiteral("tencent")});
        QTRY_COMPARE_WITH_TIMEOUT(f.desktop.opened, QStringList{client}, 20000);
        // It ended in the application the page led to.
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().id, id);
        QCOMPARE(f.completions.first().reached, client);
        QCOMPARE(f.completions.first().ended, Ended::HandedOff);
    }

    void otherSchemesAreRefused() {
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/to-other-scheme")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(!f.completions.first().loaded);
        // Two navigations follow each other with no wait between them. Each must still get a
        // completion of its own, which makes three with the ftp redirect.
        f.pane.Navigate(QStringLiteral("file:///etc/passwd"));
        f.pane.Navigate(QStringLiteral("javascript:alert(1)"));
        QVERIFY(f.waitForCompletions(3));
        QVERIFY(!f.completions.at(1).loaded && !f.completions.at(2).loaded);
        QVERIFY(f.desktop.opened.isEmpty());
    }

    void messengerAddressesGoStraightToTheDesktop_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("msn") << QStringLiteral("msnim:add?contact=%20a%20");
        QTest::newRow("yahoo") << QStringLiteral("ymsgr:sendIM?%E5%BC%A0%40");
        QTest::newRow("skype with what a url cannot hold")
            << QStringLiteral("callto://Tom%20Smith");
    }
    void messengerAddressesGoStraightToTheDesktop() {
        QFETCH(QString, address);
        PaneFixture f;
        const NavigationId id = f.pane.Navigate(address);
        // Checked with no wait after Navigate, so the hand-over must happen inside that call, and
        // with the text unchanged: %20 stays %20. Only the completion comes later.
        QCOMPARE(f.desktop.opened, QStringList{address});
        QVERIFY(!f.engine.isStarted()); // no engine needed to hand an address over
        // Reported like every navigation: ended where it went, not loaded in the pane.
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().id, id);
        QCOMPARE(f.completions.first().reached, address);
        QVERIFY(!f.completions.first().loaded);
    }

    void aLaterNavigationCutsTheFirstShort() {
        PaneFixture f;
        const NavigationId slow = f.pane.Navigate(server.url(QStringLiteral("/slow")));
        // The request must have reached the server before the next navigation starts, or there
        // would be no load under way to cut short.
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/slow"), 10000);
        const NavigationId quick = f.pane.Navigate(server.url(QStringLiteral("/redirect")));
        // Never from inside the call that cut it short.
        QVERIFY(f.completions.isEmpty());
        QVERIFY(f.waitForCompletions(2));
        // The interrupted navigation is reported first, under its own address and not that of the
        // page which replaced it. The quick one follows with the end of its redirect, /landed.png.
        QCOMPARE(f.completions.first().id, slow);
        QCOMPARE(f.completions.first().reached, server.url(QStringLiteral("/slow")));
        QVERIFY(!f.completions.first().loaded);
        QCOMPARE(f.completions.at(1).id, quick);
        QCOMPARE(f.completions.at(1).reached, server.url(QStringLiteral("/landed.png")));
        QVERIFY(f.completions.at(1).loaded);
        // Whatever becomes of the slow answer, nothing more is reported for it:
        // not by the time a later navigation has been.
        f.pane.Navigate(server.url(QStringLiteral("/page?after")));
        QVERIFY(f.waitForCompletions(3));
        QCOMPARE(f.completions.size(), 3);
        QCOMPARE(f.completions.at(2).reached, server.url(QStringLiteral("/page?after")));
    }

    // Without the engine's helper every navigation fails, and the program goes on.
    void aMissingHelperFailsEveryNavigation() {
        // Qt WebEngine finds its helper process through this variable, so it has to be set before
        // the engine starts.
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        PaneFixture f;
        const NavigationId id = f.pane.Navigate(server.url(QStringLiteral("/page")));
        // Unset before the first check, because a failing QVERIFY leaves the method at once and
        // the bad path would then stay in place for later tests.
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().id, id);
        QVERIFY(!f.completions.first().loaded);
        QTRY_VERIFY_WITH_TIMEOUT(!f.engine.isStarted(), 10000);
    }

    void visiblePaneShowsTheImageAtItsOwnSize() {
        PaneFixture f(true);
        f.pane.Navigate(server.url(QStringLiteral("/redirect")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(f.completions.first().loaded);
        QVERIFY(f.engine.isStarted());
        // All of the 40 x 20 picture, unscaled, inside the pane.
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(Qt::red).size(), QSize(40, 20), 10000);
        // Where the picture sits is left open: any place wholly inside the 121 by 59 pane will do.
        QVERIFY(QRect(0, 0, 121, 59).contains(f.areaOf(Qt::red)));
    }
};

#include "test_engine.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngine>(argc, argv);
}
