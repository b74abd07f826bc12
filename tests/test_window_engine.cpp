#include "app/frmCX.h"
#include "tests/support/EnginePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"

#include <QSignalSpy>
#include <QTemporaryFile>

using namespace lanque;
using test::LoopbackServer;

namespace {

const QByteArray OfflinePath = "/actions/wbtx/wangwang/1/offline.gif";

QString queryValue(const QByteArray &target, const QByteArray &name) {
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray &pair : query.split('&')) {
        if (pair.startsWith(name + '='))
            return QUrl::fromPercentEncoding(pair.mid(name.size() + 1));
    }
    return {};
}

// Stands in for the QQ and Wangwang services on one loopback server.
LoopbackServer::Response services(const QByteArray &target) {
    const QByteArray path = target.split('?').first();
    if (path == "/online.ww") {
        const QString account = queryValue(target, "uid");
        if (account == u"error")
            return LoopbackServer::page("<p>down</p>", 500);
        if (account == u"loop")
            return LoopbackServer::redirect("/online.ww?v=2&uid=loop&s=1");
        if (account.startsWith(u"off"))
            return LoopbackServer::redirect(OfflinePath);
        return LoopbackServer::redirect("/online.gif");
    }
    if (path == OfflinePath || path == "/online.gif")
        return LoopbackServer::image(test::solidPng(77, 18, Qt::gray));
    if (path == "/pa")
        return LoopbackServer::image(test::solidPng(77, 22, Qt::green));
    if (path == "/msgrd") {
        return LoopbackServer::redirect(
            "tencent://message/?uin=" + QUrl::toPercentEncoding(queryValue(target, "Uin")) +
            "&Site=maker.test&Menu=yes");
    }
    return LoopbackServer::page("<p>message page</p>");
}

// The real window on the real engine, its services on a loopback server.
struct EngineWindow {
    explicit EngineWindow(const QString &wangwangHost = {}) {
        settings.QqPresenceHost = server.host();
        settings.WangwangHost = wangwangHost.isEmpty() ? server.host() : wangwangHost;
        settings.TradeMessengerHost = server.host();
        settings.WangwangImageHost = server.host();
        window = std::make_unique<frmCX>(settings, platform);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    const WindowModel &c() const { return window->model(); }
    bool statusSettles(const QString &text) {
        return QTest::qWaitFor([&] { return c().lblTStatus->text() == text; }, 20000);
    }

    LoopbackServer server{services};
    EndpointSettings settings = test::testSettings();
    test::EnginePlatform platform;
    std::unique_ptr<frmCX> window;
};

} // namespace

class TestWindowEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wangwangPresence_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("onlineBadge");
        QTest::newRow("offline") << "offline-seller"
                                 << "旺旺不在线..." << false;
        QTest::newRow("online") << "seller"
                                << "旺旺在线..." << true;
        QTest::newRow("http 500") << "error"
                                  << "查询失败..." << false;
        QTest::newRow("redirect loop") << "loop"
                                       << "查询失败..." << false;
    }
    void wangwangPresence() {
        QFETCH(QString, account);
        QFETCH(QString, status);
        QFETCH(bool, onlineBadge);
        EngineWindow w;
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), account);
        w.c().cmdTchaxun->click();
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("检查ing..."));
        QVERIFY(w.statusSettles(status));
        QCOMPARE(w.c().imgTshow->isVisible(), onlineBadge);
        QCOMPARE(w.c().imgThide->isVisible(), !onlineBadge);
        QTest::qWait(300);
        QCOMPARE(w.c().lblTStatus->text(), status); // and it stays so
    }

    void refusedConnectionFails() {
        EngineWindow w(QStringLiteral("127.0.0.1:%1").arg(LoopbackServer::closedPort()));
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        w.c().cmdTchaxun->click();
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY(w.c().imgThide->isVisible());
    }

    void redirectToLocalFileFails() {
        QTemporaryFile local;
        QVERIFY(local.open());
        const QByteArray fileUrl = QUrl::fromLocalFile(local.fileName()).toEncoded();
        LoopbackServer toFile(
            [&](const QByteArray &) { return LoopbackServer::redirect(fileUrl); });
        EngineWindow w(toFile.host());
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        w.c().cmdTchaxun->click();
        QVERIFY(w.statusSettles(QStringLiteral("查询失败...")));
        QVERIFY(!w.c().imgTshow->isVisible());
    }

    void messagesChangeNothing() {
        EngineWindow w;
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("seller"));
        QSignalSpy completions(w.platform.hiddenPane, &BrowserPane::NavigateComplete2);
        w.c().cmdTliao->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.contains("/msg.ww?v=2&uid=seller&s=1"), 20000);
        w.c().cmdAlichn->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w.server.targets.contains("/msg.aw?v=2&amp;uid=seller&amp;site=cnalichn&amp;s=1"),
            20000);
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 2, 20000);
        QTest::qWait(300);
        QCOMPARE(w.c().lblTStatus->text(), QStringLiteral("准备ing..."));
        QVERIFY(w.c().imgThide->isVisible());
        QCOMPARE(w.c().cmbTaobao->count(), 0);
    }

    void accountReachesTheServiceAsTyped_data() {
        QTest::addColumn<QString>("account");
        QTest::newRow("blanks") << " two  blanks ";
        QTest::newRow("ampersand and equals") << "a&s=0&uid=b";
        QTest::newRow("chinese") << "淘宝 卖家";
        QTest::newRow("hash and percent") << "a#b%20c";
    }
    void accountReachesTheServiceAsTyped() {
        QFETCH(QString, account);
        EngineWindow w;
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), account);
        w.c().cmdTchaxun->click();
        w.c().cmdTchaxun->click();
        QVERIFY(w.statusSettles(QStringLiteral("旺旺在线...")));
        const QByteArray query = w.server.targets.first();
        QVERIFY(query.startsWith("/online.ww?v=2&uid="));
        QVERIFY(query.endsWith("&s=1"));
        QCOMPARE(queryValue(query, "uid"), account);
        QCOMPARE(test::WindowFixture::items(w.c().cmbTaobao), QStringList(2, account));
    }

    void qqPresenceImageIsShown() {
        EngineWindow w;
        QSignalSpy completions(w.platform.visiblePane, &BrowserPane::NavigateComplete2);
        w.c().cmdQchaxun->click();
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 20000);
        QCOMPARE(w.server.targets.first(),
                 QByteArray("/pa?p=2:") + w.settings.DefaultQqNumber.toLatin1() + ":41");
        auto *pane = w.window->findChild<QWidget *>(QStringLiteral("LQWBrowser"));
        // The served 77 x 22 image, at its own size, inside the 121 x 59 pane.
        QTRY_COMPARE_WITH_TIMEOUT(test::areaOf(pane, Qt::green).size(), QSize(77, 22), 10000);
        QCOMPARE(pane->size(), QSize(121, 59));
    }

    void qqChatLeadsToTheQqClient() {
        EngineWindow w;
        test::WindowFixture::replaceText(w.c().cmbQQ, QStringLiteral("12345"));
        w.c().cmdQliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            w.platform.shell.opened,
            QStringList{QStringLiteral("tencent://message/?uin=12345&Site=maker.test&Menu=yes")},
            20000);
        QCOMPARE(w.server.targets.first(),
                 QByteArray("/msgrd?V=1&Uin=12345&Site=maker.test&Menu=yes"));
    }
};

#include "test_window_engine.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestWindowEngine>(argc, argv);
}
