#include "platform/BrowserEngine.h"
#include "platform/WebEnginePane.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace lanque;
using test::LoopbackServer;

namespace {

struct Completion {
    NavigationId id;
    QString reached;
    bool loaded;
};

// One pane on the real engine, its completions and what it handed to the desktop.
struct PaneFixture {
    explicit PaneFixture(QWidget *host = nullptr)
        : pane(engine, desktop, host) {
        QObject::connect(&pane, &BrowserPane::NavigateComplete2, &pane,
                         [this](NavigationId id, const QString &reached, bool loaded) {
                             completions.append({id, reached, loaded});
                         });
    }
    bool waitForCompletions(int count) {
        return QTest::qWaitFor([&] { return completions.size() >= count; }, 20000);
    }
    QVariant evaluate(const QString &script) {
        QVariant result;
        bool done = false;
        pane.page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("script did not answer: %s", qPrintable(script));
        return result;
    }

    BrowserEngine engine;
    test::FakeShellOpen desktop;
    WebEnginePane pane;
    QList<Completion> completions;
};

LoopbackServer::Response serve(const QByteArray &target) {
    const QByteArray path = target.split('?').first();
    if (path == "/redirect")
        return LoopbackServer::redirect("/landed.png");
    if (path == "/landed.png")
        return LoopbackServer::image(test::solidPng(40, 20, Qt::red));
    if (path == "/error")
        return LoopbackServer::page("<p>server error</p>", 500);
    if (path == "/loop")
        return LoopbackServer::redirect("/loop");
    if (path == "/to-qq-client")
        return LoopbackServer::redirect("tencent://message/?uin=123&Site=maker.test&Menu=yes");
    if (path == "/to-other-scheme")
        return LoopbackServer::redirect("ftp://127.0.0.1/file");
    if (path == "/slow") {
        LoopbackServer::Response slow;
        slow.body = "<p>slow</p>";
        slow.delayMs = 3000;
        return slow;
    }
    return LoopbackServer::page("<p>page</p>");
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

    LoopbackServer server{serve};

private Q_SLOTS:
    void reportsWhereANavigationEnded_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("redirect followed") << server.url(QStringLiteral("/redirect"))
                                           << server.url(QStringLiteral("/landed.png")) << true;
        QTest::newRow("plain page") << server.url(QStringLiteral("/page?a=%20b"))
                                    << server.url(QStringLiteral("/page?a=%20b")) << true;
        QTest::newRow("http error") << server.url(QStringLiteral("/error"))
                                    << server.url(QStringLiteral("/error")) << false;
        QTest::newRow("redirect loop")
            << server.url(QStringLiteral("/loop")) << server.url(QStringLiteral("/loop")) << false;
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
        QTest::qWait(200); // nothing more is reported for the same navigation
        QCOMPARE(f.completions.size(), 1);
        QCOMPARE(f.completions.first().id, id);
        QCOMPARE(f.completions.first().reached, reached);
        QCOMPARE(f.completions.first().loaded, loaded);
        QVERIFY(f.desktop.opened.isEmpty());
    }

    void redirectToLocalFileNeverLoadsIt() {
        QTemporaryFile secret;
        QVERIFY(secret.open());
        secret.write("local-secret-canary");
        secret.flush();
        const QByteArray fileUrl = QUrl::fromLocalFile(secret.fileName()).toEncoded();
        LoopbackServer toFile(
            [&](const QByteArray &) { return LoopbackServer::redirect(fileUrl); });

        PaneFixture f;
        f.pane.Navigate(toFile.url(QStringLiteral("/to-file")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(!f.completions.first().loaded);
        QVERIFY(!f.completions.first().reached.startsWith(QStringLiteral("file:")));
        QVERIFY(!f.evaluate(QStringLiteral("document.documentElement.innerText"))
                     .toString()
                     .contains(QStringLiteral("local-secret-canary")));
        QVERIFY(f.desktop.opened.isEmpty());
    }

    void messengerSchemeFromServerGoesToTheDesktop() {
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/to-qq-client")));
        QTRY_COMPARE_WITH_TIMEOUT(
            f.desktop.opened,
            QStringList{QStringLiteral("tencent://message/?uin=123&Site=maker.test&Menu=yes")},
            20000);
    }

    void otherSchemesAreRefused() {
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/to-other-scheme")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(!f.completions.first().loaded);
        f.pane.Navigate(QStringLiteral("file:///etc/passwd"));
        f.pane.Navigate(QStringLiteral("javascript:alert(1)"));
        QVERIFY(f.waitForCompletions(3));
        QVERIFY(!f.completions.at(1).loaded && !f.completions.at(2).loaded);
        QTest::qWait(300);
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
        f.pane.Navigate(address);
        QCOMPARE(f.desktop.opened, QStringList{address});
        QVERIFY(!f.engine.isStarted()); // no engine needed to hand an address over
    }

    void aLaterNavigationCutsTheFirstShort() {
        PaneFixture f;
        const NavigationId slow = f.pane.Navigate(server.url(QStringLiteral("/slow")));
        QTRY_VERIFY_WITH_TIMEOUT(server.targets.contains("/slow"), 10000);
        const NavigationId quick = f.pane.Navigate(server.url(QStringLiteral("/redirect")));
        QCOMPARE(f.completions.size(), 1);
        QCOMPARE(f.completions.first().id, slow);
        QVERIFY(!f.completions.first().loaded);
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.completions.at(1).id, quick);
        QCOMPARE(f.completions.at(1).reached, server.url(QStringLiteral("/landed.png")));
        QVERIFY(f.completions.at(1).loaded);
        QTest::qWait(3500); // the slow answer arrives and is not reported again
        QCOMPARE(f.completions.size(), 2);
    }

    void blankPaneNeedsNoEngine() {
        QWidget host;
        host.resize(121, 59);
        host.show();
        PaneFixture f(&host);
        const NavigationId id = f.pane.Navigate(QStringLiteral("about:blank"));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().id, id);
        QVERIFY(f.completions.first().loaded);
        QVERIFY(!f.engine.isStarted());
        QVERIFY(host.findChildren<QWebEngineView *>().isEmpty());
    }

    void visiblePaneShowsTheImageAtItsOwnSize() {
        QWidget host;
        host.resize(121, 59);
        host.show();
        PaneFixture f(&host);
        f.pane.Navigate(server.url(QStringLiteral("/redirect")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(f.completions.first().loaded);
        auto *view = host.findChild<QWebEngineView *>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->geometry(), host.rect());
        QCOMPARE(f.evaluate(QStringLiteral("document.contentType")).toString(),
                 QStringLiteral("image/png"));
        QCOMPARE(f.evaluate(QStringLiteral("document.images[0].width + 'x' + "
                                           "document.images[0].height"))
                     .toString(),
                 QStringLiteral("40x20"));
    }
};

#include "test_engine.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngine>(argc, argv);
}
