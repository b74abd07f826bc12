#pragma once

#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "tests/support/EnginePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/WindowFixture.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLabel>
#include <QTest>
#include <memory>

namespace lanque::test {

inline const QByteArray OfflinePath = "/actions/wbtx/wangwang/1/offline.gif";
inline const QByteArray BluePage = "<body style='margin:0;background:#0000ff'></body>";
// How long the slow chat service takes to answer.
inline constexpr int SlowChatMs = 1500;
inline constexpr qint64 HugeBody = 200 * 1024 * 1024;

// A query parameter as sent, still percent-encoded.
inline QByteArray rawValue(const QByteArray &target, const QByteArray &name) {
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray &pair : query.split('&')) {
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

inline QString queryValue(const QByteArray &target, const QByteArray &name) {
    return QUrl::fromPercentEncoding(rawValue(target, name));
}

inline LoopbackServer::Response hugeImage() {
    LoopbackServer::Response huge;
    huge.contentType = "image/gif";
    huge.streamed = HugeBody;
    return huge;
}

// A PNG of 5000 x 5000 pixels (100 MB decoded, which Qt's own limit lets
// through) in a few hundred kB.
inline const QByteArray &pngBomb() {
    static const QByteArray png = [] {
        QImage bomb(5000, 5000, QImage::Format_ARGB32);
        bomb.fill(0);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        bomb.save(&buffer, "PNG");
        return data;
    }();
    return png;
}

// A 16-bit PNG of 2000 x 2000 pixels in some 30 kB.
inline const QByteArray &deepPng() {
    static const QByteArray png = [] {
        QImage deep(2000, 2000, QImage::Format_RGBA64);
        deep.fill(Qt::green);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        deep.save(&buffer, "PNG");
        return data;
    }();
    return png;
}

// Stands in for the Wangwang status images, on a host of their own.
inline LoopbackServer::Response images(const QByteArray &target) {
    if (target == "/huge.gif")
        return hugeImage();
    if (target == OfflinePath || target == "/online.gif")
        return LoopbackServer::image(solidPng(77, 18, Qt::gray));
    if (target == "/page.gif")
        return LoopbackServer::page("<p>a page, whatever its name says</p>");
    if (target == "/cut.gif") {
        LoopbackServer::Response cut;
        cut.raw = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n";
        return cut;
    }
    return LoopbackServer::page("<p>not here</p>", 404);
}

// Stands in for the QQ and Wangwang services on one loopback server; the
// Wangwang service sends the pane on to `imageSite`, and for some accounts
// to `outsideSite`, a host off the service sites.
inline LoopbackServer::Response services(const QByteArray &target, const QByteArray &imageSite,
                                         const QByteArray &outsideSite) {
    const QByteArray path = target.split('?').first();
    if (path == "/hop") { // redirects still to come
        const int left = queryValue(target, "left").toInt();
        return LoopbackServer::redirect(left <= 1 ? imageSite + "/online.gif"
                                                  : "/hop?left=" + QByteArray::number(left - 1));
    }
    if (path == "/online.ww") {
        const QString account = queryValue(target, "uid");
        if (account.startsWith(u"hops")) // that many redirects in all
            return LoopbackServer::redirect("/hop?left=" +
                                            QByteArray::number(account.mid(4).toInt() - 1));
        if (account == u"notfound")
            return LoopbackServer::redirect(imageSite + "/missing.gif");
        if (account == u"imagepage")
            return LoopbackServer::redirect(imageSite + "/page.gif");
        if (account == u"cutheaders")
            return LoopbackServer::redirect(imageSite + "/cut.gif");
        if (account == u"callto")
            return LoopbackServer::redirect("callto://premiumline");
        if (account == u"outside")
            return LoopbackServer::redirect(outsideSite + OfflinePath);
        if (account == u"slow") {
            LoopbackServer::Response slow = LoopbackServer::redirect(imageSite + OfflinePath);
            slow.delayMs = 60000;
            return slow;
        }
        if (account == u"silent") {
            LoopbackServer::Response silent;
            silent.answered = false;
            return silent;
        }
        if (account == u"login") // a network's own page, served in the service's place
            return LoopbackServer::page("<form><input name=user></form>");
        if (account == u"garbage") {
            LoopbackServer::Response garbage = LoopbackServer::image(QByteArray(5000, '\x5a'));
            garbage.contentType = "image/gif";
            return garbage;
        }
        if (account == u"cut") {
            LoopbackServer::Response cut;
            cut.raw = "HTTP/1.1 200 OK\r\n";
            return cut;
        }
        if (account == u"huge")
            return LoopbackServer::redirect(imageSite + "/huge.gif");
        if (account == u"error")
            return LoopbackServer::page("<p>down</p>", 500);
        if (account == u"loop")
            return LoopbackServer::redirect("/online.ww?v=2&uid=loop&s=1");
        if (account.startsWith(u"off"))
            return LoopbackServer::redirect(imageSite + OfflinePath);
        return LoopbackServer::redirect(imageSite + "/online.gif");
    }
    if (path == "/msg.ww" && queryValue(target, "uid") == u"to-client") { // the client, later
        LoopbackServer::Response slow = LoopbackServer::redirect("aliim:sendmsg?uid=to-client");
        slow.delayMs = SlowChatMs;
        return slow;
    }
    if (path == "/msg.ww" && queryValue(target, "uid") == u"hangs-after-load")
        return LoopbackServer::page(
            "<p>message</p><script>onload = () => setTimeout(() => { fetch('/report/hangs'); "
            "while (true) {} }, 200)</script>");
    if (path == "/msg.ww" && queryValue(target, "uid") == u"straight-to-client")
        return LoopbackServer::redirect("aliim:sendmsg?uid=straight-to-client");
    if (path == "/pa" && target.contains(":999:")) { // a number the service never answers for
        LoopbackServer::Response silent;
        silent.answered = false;
        return silent;
    }
    if (path == "/pa" && target.contains(":404:")) { // a picture, with an error
        LoopbackServer::Response missing = LoopbackServer::image(solidPng(77, 22, Qt::green));
        missing.status = 404;
        return missing;
    }
    if (path == "/pa" && target.contains(":555:"))
        return LoopbackServer::page("<p>a login page</p>");
    if (path == "/pa" && target.contains(":301:")) { // as an ordinary server redirects
        LoopbackServer::Response moved = LoopbackServer::redirect("/pa?p=2:1:41");
        moved.body = "<html><head><title>302 Found</title></head><body>Moved</body></html>";
        return moved;
    }
    if (path == "/pa" && (target.contains(":302:") || target.contains(":303:") ||
                          target.contains(":304:"))) { // the picture under another label, or none
        LoopbackServer::Response labelled = LoopbackServer::image(solidPng(77, 22, Qt::green));
        labelled.contentType = target.contains(":302:")   ? "application/octet-stream"
                               : target.contains(":303:") ? "text/plain"
                                                          : "";
        return labelled;
    }
    if (path == "/pa" && target.contains(":306:")) { // a frame of 10000 x 10000 on 77 x 22
        LoopbackServer::Response bomb =
            LoopbackServer::image(gifOfOneColour(QSize(77, 22), QSize(10000, 10000), 2, 300));
        bomb.contentType = "image/gif";
        return bomb;
    }
    if (path == "/pa" && target.contains(":307:")) { // frames that would keep a core busy
        LoopbackServer::Response busy =
            LoopbackServer::image(gifOfOneColour(QSize(1000, 1000), QSize(1000, 1000), 4, 20));
        busy.contentType = "image/gif";
        return busy;
    }
    if (path == "/pa" && target.contains(":308:")) // codes that make 3839 times its pixels
        return LoopbackServer::image(gifWhoseCodesMake(QSize(100, 100), 38'390'000));
    if (path == "/pa" && target.contains(":309:")) // codes that make one pixel more
        return LoopbackServer::image(gifWhoseCodesMake(QSize(77, 22), 77 * 22 + 1));
    if (path == "/pa" && target.contains(":310:")) // codes that make its pixels
        return LoopbackServer::image(gifWhoseCodesMake(QSize(77, 22), 77 * 22));
    if (path == "/pa" && target.contains(":311:")) // scans no encoder writes
        return LoopbackServer::image(progressiveJpeg(QSize(77, 22), 1000));
    if (path == "/pa" && target.contains(":312:")) // a scan past the limit
        return LoopbackServer::image(progressiveJpeg(QSize(77, 22), 65));
    if (path == "/pa" && target.contains(":313:")) // as the encoder wrote it
        return LoopbackServer::image(progressiveJpeg(QSize(77, 22), 0));
    if (path == "/pa" && target.contains(":315:")) // scans to the limit
        return LoopbackServer::image(progressiveJpeg(QSize(77, 22), 64));
    if (path == "/pa" && target.contains(":322:")) // as many frames as are shown, 1 x 1 each
        return LoopbackServer::image(gifOfOneColour(QSize(1, 1), QSize(1, 1), 300, 100));
    if (path == "/pa" && target.contains(":323:")) // as many pixels as are shown, in frames
        return LoopbackServer::image(gifOfOneColour(QSize(77, 22), QSize(77, 22), 295, 20));
    if (path == "/pa" && target.contains(":320:")) // a small picture padded to 980 KB
        return LoopbackServer::image(solidPng(77, 22, Qt::green).leftJustified(980'000, '\0'));
    if (path == "/pa" && target.contains(":321:")) // padded past what is read
        return LoopbackServer::image(solidPng(77, 22, Qt::green).leftJustified(1100'000, '\0'));
    if (path == "/pa" && target.contains(":316:")) // as large as a picture is shown
        return LoopbackServer::image(solidPng(320, 320, Qt::green));
    if (path == "/pa" && target.contains(":317:")) // a pixel wider
        return LoopbackServer::image(solidPng(321, 320, Qt::green));
    if (path == "/pa" && target.contains(":318:")) // 295 frames: all the pixels shown
        return LoopbackServer::image(gifOfOneColour(QSize(77, 22), QSize(77, 22), 295, 100));
    if (path == "/pa" && target.contains(":319:")) // a frame more
        return LoopbackServer::image(gifOfOneColour(QSize(77, 22), QSize(77, 22), 296, 100));
    if (path == "/pa" && target.contains(":314:"))
        return LoopbackServer::image(deepPng());
    if (path == "/pa" && target.contains(":305:")) { // about 1 MiB that inflates to 1 GiB
        static const QByteArray bomb = gzipOfZeros(1024);
        LoopbackServer::Response inflating = LoopbackServer::image(bomb);
        inflating.contentType = "image/gif";
        inflating.headers = "Content-Encoding: gzip\r\n";
        return inflating;
    }
    if (path == "/pa" && target.contains(":666:")) {
        LoopbackServer::Response huge = hugeImage();
        huge.contentType = "image/png";
        return huge;
    }
    if (path == "/pa" && target.contains(":777:")) {
        LoopbackServer::Response gif =
            LoopbackServer::image(animatedGif(77, 22, {Qt::green, Qt::red}, 300));
        gif.contentType = "image/gif";
        return gif;
    }
    if (path == "/pa" && target.contains(":888:"))
        return LoopbackServer::image(pngBomb());
    if (path == "/pa")
        return LoopbackServer::image(solidPng(77, 22, Qt::green));
    if (path == "/msgrd" && target.contains("Uin=55555&")) // a page that does not hand off
        return LoopbackServer::page("<p>chat page</p>");
    if (path == "/msgrd" && target.contains("Uin=55556&")) // a page all blue, the pane's size
        return LoopbackServer::page(BluePage);
    if (path == "/msgrd" && target.contains("Uin=44441&")) { // the client, after a while
        LoopbackServer::Response slow = LoopbackServer::redirect("tencent://message/?uin=44441");
        slow.delayMs = SlowChatMs;
        return slow;
    }
    if (path == "/msgrd" && target.contains("Uin=44442&")) { // a blue page, after a while
        LoopbackServer::Response slow = LoopbackServer::page(BluePage);
        slow.delayMs = SlowChatMs;
        return slow;
    }
    if (path == "/msgrd" && target.contains("Uin=33333&")) // the page's timer leads to the client
        return LoopbackServer::page("<p>chat</p><script>setTimeout(() => { location = "
                                    "'tencent://message/?uin=33333' }, 1000)</script>");
    if (path == "/msgrd" && target.contains("Uin=22222&")) // stuck in its script as it is read
        return LoopbackServer::page(
            "<p>hung</p><script>fetch('/report/hung'); while (true) {}</script>");
    if (path == "/msgrd" && target.contains("Uin=22223&")) // shown, then stuck in its script
        return LoopbackServer::page(
            BluePage +
            "<script>onload = () => setTimeout(() => { while (true) {} }, 100)</script>");
    if (path == "/msgrd") {
        return LoopbackServer::redirect(
            "tencent://message/?uin=" + QUrl::toPercentEncoding(queryValue(target, "Uin")) +
            "&Site=maker.test&Menu=yes");
    }
    return LoopbackServer::page("<p>message page</p>");
}

// A presence limit for tests that wait for it to run out: short, yet long
// enough for a loaded machine to answer from loopback within it.
inline constexpr std::chrono::milliseconds ShortPresenceLimit = std::chrono::seconds(2);

// The real window on the real engine, its services on a loopback server.
struct EngineWindow {
    struct Options {
        QString wangwangHost; // the loopback server when empty
        std::chrono::milliseconds timeLimit = NavigationTimeLimit;
        std::chrono::milliseconds presenceLimit = QuestionTimeLimit;
        std::chrono::milliseconds idleLimit = PageIdleLimit;
        ShellOpen *desktop = nullptr; // the recording one when null
        std::chrono::milliseconds pictureBudget = PictureDecodeBudget;
    };
    EngineWindow()
        : EngineWindow(Options{}) {}
    explicit EngineWindow(const Options &options) {
        settings.QqPresenceHost = server.host();
        settings.WangwangHost =
            options.wangwangHost.isEmpty() ? server.host() : options.wangwangHost;
        settings.TradeMessengerHost = server.host();
        settings.WangwangImageHost = imageServer.host();
        platform.timeLimit = options.timeLimit;
        platform.presenceLimit = options.presenceLimit;
        platform.idleLimit = options.idleLimit;
        platform.pictureBudget = options.pictureBudget;
        if (options.desktop)
            platform.desktop = options.desktop;
        window = std::make_unique<frmCX>();
        wiring = std::make_unique<WindowWiring>(*window, settings, platform);
        window->show();
        shown = QTest::qWaitForWindowExposed(window.get());
    }
    const WindowModel &c() const { return window->model(); }
    bool statusSettles(const QString &text) {
        return QTest::qWaitFor([&] { return c().lblTStatus->text() == text; }, 20000);
    }
    void query(const QString &account) {
        WindowFixture::replaceText(c().cmbTaobao, account);
        c().cmdTchaxun->click();
    }
    // Whether the presence service has been asked about `account` (an ASCII one).
    bool serviceAsked(const QString &account) {
        const QByteArray target = "/online.ww?v=2&uid=" + account.toLatin1() + "&s=1";
        return QTest::qWaitFor([&] { return server.targets.contains(target); }, 20000);
    }
    QWidget *pane() const { return window->findChild<QWidget *>(QStringLiteral("LQWBrowser")); }
    QLabel *notice() const { return pane()->findChild<QLabel *>(QStringLiteral("notice")); }
    QLabel *picture() const { return pane()->findChild<QLabel *>(QStringLiteral("picture")); }
    // Types `number` into the QQ box and clicks `button` there.
    void qq(QAbstractButton *button, const QString &number) {
        WindowFixture::replaceText(c().cmbQQ, number);
        button->click();
    }
    // Whether the pane shows a page of the engine's, or nothing of one.
    bool showsAPage() const { return pageSurface(pane()) != nullptr; }
    // Whether the pane, as a person sees it, is all of the chat page's blue.
    bool allBlue() const {
        return test::areaOf(pane(), QColor(0, 0, 255)).size() == pane()->size();
    }
    bool anyBlue() const { return !test::areaOf(pane(), QColor(0, 0, 255)).isEmpty(); }
    bool showsGreenPicture() const {
        return test::areaOf(pane(), Qt::green).size() == QSize(77, 22);
    }
    // What the window shows where the pane lies.
    QImage paneOnTheWindow() const {
        return window->grab(QRect(pane()->mapTo(window.get(), QPoint(0, 0)), pane()->size()))
            .toImage();
    }
    // Whether or not the Wangwang panel is the one shown.
    bool badgeIsOnline() const {
        return c().imgTshow->isVisibleTo(c().fraWangwang) &&
               !c().imgThide->isVisibleTo(c().fraWangwang);
    }
    bool badgeIsOffline() const {
        return !c().imgTshow->isVisibleTo(c().fraWangwang) &&
               c().imgThide->isVisibleTo(c().fraWangwang);
    }

    LoopbackServer imageServer{images};
    // The rest of the world: nothing may reach it.
    LoopbackServer outside{[](const QByteArray &) { return LoopbackServer::page("<p>out</p>"); },
                           QStringLiteral("127.0.0.2")};
    LoopbackServer server{[this](const QByteArray &target) {
        return services(target, imageServer.url(QString()).toLatin1(),
                        outside.url(QString()).toLatin1());
    }};
    EndpointSettings settings = testSettings();
    EnginePlatform platform;
    std::unique_ptr<frmCX> window;
    std::unique_ptr<WindowWiring> wiring;
    bool shown = false;
};

} // namespace lanque::test
