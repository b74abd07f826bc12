#pragma once

#include "app/frmCX.h"
#include "tests/support/EnginePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WindowFixture.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace lanque::test {

inline const QByteArray OfflinePath = "/actions/wbtx/wangwang/1/offline.gif";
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

// Stands in for the Wangwang status images, on a host of their own.
inline LoopbackServer::Response images(const QByteArray &target) {
    if (target == "/huge.gif") {
        LoopbackServer::Response huge;
        huge.contentType = "image/gif";
        huge.streamed = HugeBody;
        return huge;
    }
    if (target == OfflinePath || target == "/online.gif")
        return LoopbackServer::image(solidPng(77, 18, Qt::gray));
    return LoopbackServer::page("<p>not here</p>", 404);
}

// Stands in for the QQ and Wangwang services on one loopback server; the
// Wangwang service sends the pane on to `imageSite`.
inline LoopbackServer::Response services(const QByteArray &target, const QByteArray &imageSite) {
    const QByteArray path = target.split('?').first();
    if (path == "/online.ww") {
        const QString account = queryValue(target, "uid");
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
    if (path == "/pa" && target.contains(":999:")) { // a number the service never answers for
        LoopbackServer::Response silent;
        silent.answered = false;
        return silent;
    }
    if (path == "/pa")
        return LoopbackServer::image(solidPng(77, 22, Qt::green));
    if (path == "/msgrd") {
        return LoopbackServer::redirect(
            "tencent://message/?uin=" + QUrl::toPercentEncoding(queryValue(target, "Uin")) +
            "&Site=maker.test&Menu=yes");
    }
    return LoopbackServer::page("<p>message page</p>");
}

// A time limit for tests that wait for it to run out: short, yet long enough
// for a loaded machine to start the engine and answer from loopback within it.
inline constexpr std::chrono::milliseconds ShortTimeLimit = std::chrono::seconds(4);

// The real window on the real engine, its services on a loopback server.
struct EngineWindow {
    struct Options {
        QString wangwangHost; // the loopback server when empty
        std::chrono::milliseconds timeLimit = NavigationTimeLimit;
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
        window = std::make_unique<frmCX>(settings, platform);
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
    LoopbackServer server{[this](const QByteArray &target) {
        return services(target, imageServer.url(QString()).toLatin1());
    }};
    EndpointSettings settings = testSettings();
    EnginePlatform platform;
    std::unique_ptr<frmCX> window;
    bool shown = false;
};

} // namespace lanque::test
