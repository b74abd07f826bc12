// A page that answers in a service's place and tries everything a page can
// try, loaded in both real panes: none of it may happen.
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

namespace {

// The HOME of this test: nothing may be written under it.
QTemporaryDir *home = nullptr;

// Everything a page tries, each attempt followed by a request to its own site
// that says how it went; "/done" comes last.
QByteArray hostilePage(const QByteArray &outside) {
    const QByteArray elsewhere = "http://" + outside;
    return "<!doctype html><html><body>\n"
           "<img src='" +
           elsewhere +
           "/image.png'>\n"
           "<script>\n"
           "const report = (what) => fetch('/report/' + what).catch(() => {});\n"
           // Without CORS a fetch elsewhere is answered, opaquely, when it goes
           // through: as the same fetch of the page's own site is.
           "fetch('" +
           elsewhere +
           "/fetch', {mode: 'no-cors'}).then(() => report('fetch-answered'),\n"
           "                                 () => report('fetch-refused'));\n"
           "fetch('/own', {mode: 'no-cors'}).then(() => report('own-fetch-answered'));\n"
           "report('wasm-' + typeof WebAssembly);\n"
           "const opened = window.open('/popup');\n"
           "report(opened ? 'window-opened' : 'window-refused');\n"
           "report('confirm-' + confirm('sure?'));\n"
           "report('prompt-' + prompt('name?', 'typed'));\n"
           "alert('hello');\n"
           "report('after-alert');\n"
           "if (navigator.clipboard)\n"
           "    navigator.clipboard.readText().then(() => report('clipboard-read'),\n"
           "                                        () => report('clipboard-refused'));\n"
           "else\n"
           "    report('clipboard-refused');\n"

           "Notification.requestPermission().then((answer) => report('notification-' + answer));\n"
           "const download = document.createElement('a');\n"
           "download.href = '/download';\n"
           "download.download = 'saved.txt';\n"
           "document.body.appendChild(download);\n"
           "download.click();\n"
           "window.addEventListener('load', () => setTimeout(() => {\n"
           "    location = 'callto://from-a-timer';\n"
           "    setTimeout(() => report('done'), 500);\n"
           "}, 300));\n"
           "</script></body></html>";
}

LoopbackServer::Response download() {
    LoopbackServer::Response response = LoopbackServer::page("secret");
    response.contentType = "application/octet-stream";
    response.headers = "Content-Disposition: attachment; filename=saved.txt\r\n";
    return response;
}

// Every dialog that comes up is noted and closed at once: one shown fails
// the test that watches, and does not hold it.
struct DialogWatch {
    DialogWatch() {
        QObject::connect(&look, &QTimer::timeout, &look, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible()) {
                    seen.append(QString::fromLatin1(dialog->metaObject()->className()));
                    dialog->reject();
                }
            }
        });
        look.start(20);
    }
    QTimer look;
    QStringList seen;
};

QStringList filesUnder(const QString &dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

class TestHostilePage : public QObject {
    Q_OBJECT

    LoopbackServer outside{
        [](const QByteArray &) { return LoopbackServer::image(test::solidPng(5, 5, Qt::red)); },
        QStringLiteral("127.0.0.2")};
    LoopbackServer site{[this](const QByteArray &target) {
        if (target == "/hostile")
            return LoopbackServer::page(hostilePage(outside.host().toLatin1()));
        if (target == "/download")
            return download();
        if (target == "/link") // a link that asks for a new window, filling the page
            return LoopbackServer::page(
                "<body style='margin:0'><a href='/popup-target' target='_blank'"
                " onclick=\"fetch('/report/clicked')\""
                " style='display:block;width:100vw;height:100vh;background:#0000ff'>x</a></body>");
        if (target == "/greedy") // two hand-offs while it loads, and more later
            return LoopbackServer::page(
                "<script>location = 'tencent://one'; location = 'tencent://two';"
                "setInterval(() => { location = 'tencent://again' }, 50);</script>");
        if (target == "/two-frames") // each frame refreshes to the client, then says it asked
            return LoopbackServer::page("<iframe src='/refreshing-frame?a'></iframe>"
                                        "<iframe src='/refreshing-frame?b'></iframe>");
        if (target.startsWith("/refreshing-frame?")) {
            // The report is set up before the refresh is read: a navigation that
            // begins while the frame is still read stops its reading.
            const QByteArray frame = target.mid(target.indexOf('?') + 1);
            return LoopbackServer::page(
                "<script>setTimeout(() => fetch('/report/asked-" + frame +
                "'), 500)</script><meta http-equiv='refresh' content='0;url=tencent://frame-" +
                frame + "'>");
        }
        // The ways a page leads to an application, each after the click
        // that loaded it; a refused one then says it asked.
        if (target == "/by-script")
            return LoopbackServer::page("<script>location.replace('tencent://script')</script>");
        if (target == "/by-load-handler")
            return LoopbackServer::page("<body onload=\"location = 'tencent://onload'\">");
        if (target == "/by-refresh")
            return LoopbackServer::page(
                "<meta http-equiv='refresh' content='0;url=tencent://refresh'>");
        if (target == "/by-own-click")
            return LoopbackServer::page(
                "<a href='tencent://clicked'>a</a><script>document.querySelector('a').click();"
                "setTimeout(() => fetch('/report/asked'), 300)</script>");
        if (target == "/by-timer")
            return LoopbackServer::page(
                "<script>setTimeout(() => { location = 'tencent://timer';"
                "setTimeout(() => fetch('/report/asked'), 300) }, 10)</script>");
        if (target == "/by-timer-elsewhere")
            return LoopbackServer::page(
                "<script>setTimeout(() => { location = 'callto://timer';"
                "setTimeout(() => fetch('/report/asked'), 300) }, 10)</script>");
        if (target == "/chat")
            return LoopbackServer::redirect("tencent://message/?uin=1");
        if (target == "/allowed")
            return LoopbackServer::page("<img src='/allowed.png'>");
        if (target == "/slow-allowed") { // the answer to the next click, while the old page asks
            LoopbackServer::Response slow = LoopbackServer::page("<img src='/allowed.png'>");
            slow.delayMs = 1500;
            return slow;
        }
        if (target == "/to-outside")
            return LoopbackServer::redirect("http://" + outside.host().toLatin1() + "/page");
        if (target.startsWith("/redirect-out")) { // 307 keeps a POST's body on its way
            LoopbackServer::Response out =
                LoopbackServer::redirect("http://" + outside.host().toLatin1() + "/carried");
            out.status = target.endsWith("307") ? 307 : 302;
            return out;
        }
        if (target == "/leaky") // every way of carrying data out by a redirect, and WebRTC
            return LoopbackServer::page(
                "<img src='/redirect-out-img'>"
                "<iframe src='/redirect-out-frame'></iframe>"
                "<link rel=stylesheet href='/redirect-out-css'>"
                "<script>"
                "navigator.sendBeacon('/redirect-out-307', 'secret');"
                "fetch('/redirect-out-fetch', {mode: 'no-cors'}).catch(() => {});"
                "try {"
                " const peer = new RTCPeerConnection({iceServers: ["
                "  {urls: 'stun:127.0.0.2:" +
                QByteArray::number(stunPort) +
                "'},"
                "  {urls: 'turn:127.0.0.2:" +
                QByteArray::number(outside.port()) +
                "?transport=tcp', username: 'u', credential: 'c'}]});"
                " peer.createDataChannel('x');"
                " peer.createOffer().then((offer) => peer.setLocalDescription(offer));"
                "} catch (e) {}"
                "setTimeout(() => fetch('/report/leaky-done'), 3000);"
                "</script>");
        return LoopbackServer::image(test::solidPng(5, 5, Qt::green));
    }};

    bool reported(const QByteArray &what) const { return site.targets.contains("/report/" + what); }

    // Datagrams to a STUN server the page names, off the sites.
    QUdpSocket stun;
    quint16 stunPort = 0;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(stun.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        stunPort = stun.localPort();
    }

    // Redirects of every kind of request, and WebRTC's servers and peers, carry
    // nothing past the sites: no connection, no datagram reaches the host
    // outside, which takes both from anyone else.
    void nothingLeavesForTheOutside() {
        QTcpSocket control;
        control.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), outside.port());
        QVERIFY(control.waitForConnected(5000));
        QTRY_COMPARE_WITH_TIMEOUT(outside.connections, 1, 20000);
        QUdpSocket datagram;
        datagram.writeDatagram("control", QHostAddress(QStringLiteral("127.0.0.2")), stunPort);
        QTRY_VERIFY_WITH_TIMEOUT(stun.hasPendingDatagrams(), 20000);
        while (stun.hasPendingDatagrams())
            stun.receiveDatagram();
        PaneFixture f(true);
        f.pane.Navigate(site.url(QStringLiteral("/leaky")));
        QTRY_VERIFY_WITH_TIMEOUT(reported("leaky-done"), 20000);
        for (const char *asked : {"/redirect-out-img", "/redirect-out-frame", "/redirect-out-css",
                                  "/redirect-out-307", "/redirect-out-fetch"})
            QVERIFY2(site.targets.contains(asked), asked);
        f.pane.Navigate(site.url(QStringLiteral("/to-outside")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(outside.connections, 1);
        QVERIFY(!stun.hasPendingDatagrams());
    }

    void init() {
        site.targets.clear();
        outside.targets.clear();
    }

    void nothingAPageTriesHappens_data() {
        QTest::addColumn<bool>("visible");
        QTest::newRow("visible pane") << true;
        QTest::newRow("hidden pane") << false;
    }
    void nothingAPageTriesHappens() {
        QFETCH(bool, visible);
        DialogWatch dialogs;
        PaneFixture f(visible);
        f.pane.Navigate(site.url(QStringLiteral("/hostile")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_VERIFY_WITH_TIMEOUT(reported("done"), 20000);

        QVERIFY2(outside.targets.isEmpty(), outside.targets.join(' ').constData());
        QVERIFY(reported("own-fetch-answered"));
        QVERIFY(reported("fetch-refused"));
        QVERIFY(reported("wasm-undefined")); // script runs without the JIT, so without WebAssembly
        QVERIFY(!site.targets.contains("/popup"));
        QVERIFY(reported("window-refused"));
        // Every dialog is answered no, and none is shown.
        QVERIFY(reported("confirm-false"));
        QVERIFY(reported("prompt-null"));
        QVERIFY(reported("after-alert"));
        QVERIFY2(dialogs.seen.isEmpty(), qPrintable(dialogs.seen.join(u' ')));
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == f.host.get(),
                     window->metaObject()->className());
        QVERIFY(reported("clipboard-refused"));
        QVERIFY(reported("notification-denied"));
        QVERIFY(f.desktop.opened.isEmpty());
        QCOMPARE(filesUnder(home->path()), QStringList());
    }

    // The page keeps asking, also while the next click's answer is on its way:
    // that click's allowance is not the old page's. A later navigation's
    // report shows time has passed.
    void oneHandOffPerClick_data() {
        QTest::addColumn<QString>("next");
        QTest::newRow("next answer quick") << QStringLiteral("/allowed");
        QTest::newRow("next answer slow") << QStringLiteral("/slow-allowed");
    }
    void oneHandOffPerClick() {
        QFETCH(QString, next);
        PaneFixture f;
        f.pane.Navigate(site.url(QStringLiteral("/greedy")), {QStringLiteral("tencent")});
        QTRY_COMPARE_WITH_TIMEOUT(f.desktop.opened, QStringList{QStringLiteral("tencent://one")},
                                  20000);
        QVERIFY(f.waitForCompletions(1));
        f.pane.Navigate(site.url(next), {QStringLiteral("tencent")});
        QVERIFY(f.waitForCompletions(2));
        QVERIFY2(f.desktop.opened == QStringList{QStringLiteral("tencent://one")},
                 qPrintable(f.desktop.opened.join(QLatin1Char(' '))));
    }

    // Two frames of the click's page each refresh to the client, the way a
    // click may lead there: the first goes, the second finds the click used up.
    void twoFramesRefreshingToTheClientHandOffOnce() {
        PaneFixture f;
        f.pane.Navigate(site.url(QStringLiteral("/two-frames")), {QStringLiteral("tencent")});
        QTRY_VERIFY_WITH_TIMEOUT(reported("asked-a") && reported("asked-b"), 20000);
        QCOMPARE(f.desktop.opened.size(), 1);
        QVERIFY2(f.desktop.opened.first().startsWith(u"tencent://frame-"),
                 qPrintable(f.desktop.opened.first()));
    }

    // Within its click's time a page leads to the application that click
    // asked for, whatever leads it there; to another application, never.
    void aPageLeadsOnlyWhereItsClickAsked_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("handedOff");
        QTest::newRow("server redirect")
            << QStringLiteral("/chat") << QStringList{QStringLiteral("tencent://message/?uin=1")};
        QTest::newRow("script while it loads")
            << QStringLiteral("/by-script") << QStringList{QStringLiteral("tencent://script")};
        QTest::newRow("load handler") << QStringLiteral("/by-load-handler")
                                      << QStringList{QStringLiteral("tencent://onload")};
        QTest::newRow("refresh") << QStringLiteral("/by-refresh")
                                 << QStringList{QStringLiteral("tencent://refresh")};
        QTest::newRow("link it clicks itself")
            << QStringLiteral("/by-own-click") << QStringList{QStringLiteral("tencent://clicked")};
        QTest::newRow("timer") << QStringLiteral("/by-timer")
                               << QStringList{QStringLiteral("tencent://timer")};
        QTest::newRow("another application, by a timer")
            << QStringLiteral("/by-timer-elsewhere") << QStringList{};
    }
    void aPageLeadsOnlyWhereItsClickAsked() {
        QFETCH(QString, path);
        QFETCH(QStringList, handedOff);
        PaneFixture f;
        f.pane.Navigate(site.url(path), {QStringLiteral("tencent")});
        if (handedOff.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(reported("asked"), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!f.desktop.opened.isEmpty(), 20000);
        QCOMPARE(f.desktop.opened, handedOff);
        f.pane.Navigate(site.url(QStringLiteral("/allowed")));
        QVERIFY(f.waitForCompletions(2));
        QCOMPARE(f.desktop.opened, handedOff);
    }

    // A user's click on a link that opens a new window opens none, and the
    // link's page is never asked for.
    void aClickedPopupLinkOpensNothing() {
        PaneFixture f(true);
        f.pane.Navigate(site.url(QStringLiteral("/link")));
        QVERIFY(f.waitForCompletions(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(QColor(0, 0, 255)).size(), QSize(121, 59), 20000);
        QWidget *surface = test::pageSurface(f.host.get());
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_VERIFY_WITH_TIMEOUT(reported("clicked"), 20000);
        // A later navigation's report: the window, had there been one, had its time.
        f.pane.Navigate(site.url(QStringLiteral("/allowed")));
        QVERIFY(f.waitForCompletions(2));
        QVERIFY(!site.targets.contains("/popup-target"));
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == f.host.get(),
                     window->metaObject()->className());
    }

    // The flows the services need still work.
    void theServicesStillWork() {
        PaneFixture f(true);
        f.pane.Navigate(site.url(QStringLiteral("/chat")), {QStringLiteral("tencent")});
        QTRY_COMPARE_WITH_TIMEOUT(f.desktop.opened,
                                  QStringList{QStringLiteral("tencent://message/?uin=1")}, 20000);
        f.pane.Navigate(site.url(QStringLiteral("/allowed")));
        QTRY_COMPARE_WITH_TIMEOUT(f.areaOf(Qt::green).size(), QSize(5, 5), 20000);
        QCOMPARE(f.desktop.opened.size(), 1);
    }

    void aRedirectOffTheSitesFails() {
        PaneFixture f(true);
        f.pane.Navigate(site.url(QStringLiteral("/to-outside")));
        QVERIFY(f.waitForCompletions(1));
        QVERIFY(!f.completions.first().loaded);
        // A later page's report: whatever the redirect could have done, it had the time.
        f.pane.Navigate(site.url(QStringLiteral("/allowed")));
        QVERIFY(f.waitForCompletions(2));
        QVERIFY(outside.targets.isEmpty());
        QVERIFY(f.desktop.opened.isEmpty());
    }
};

#include "test_hostile_page.moc"

int main(int argc, char *argv[]) {
    // A HOME of its own, set before the engine reads it.
    QTemporaryDir temporaryHome;
    home = &temporaryHome;
    qputenv("HOME", temporaryHome.path().toLocal8Bit());
    qputenv("XDG_DOWNLOAD_DIR", temporaryHome.filePath(QStringLiteral("Downloads")).toLocal8Bit());
    return lanque::test::run<TestHostilePage>(argc, argv);
}
