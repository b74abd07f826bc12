// The last click decides: every chat or message gets a page of its own, and
// nothing an earlier page does reaches the desktop, the pane or the status
// after a newer click. The real window on the real engine, its services on
// loopback; renderers are killed here, so the test has a process of its own.
#include "tests/support/EngineProcesses.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QSignalSpy>

using namespace lanque;
using test::EngineWindow;
using namespace std::chrono_literals;

namespace {

const QString FastClient = QStringLiteral("tencent://message/?uin=1&Site=maker.test&Menu=yes");
const QString SlowClient = QStringLiteral("tencent://message/?uin=44441");

// No navigation here may end by its time limit.
EngineWindow::Options longLimits() {
    return {.wangwangHost = {}, .timeLimit = 10min};
}

bool inside(const QWidget *widget, const QWidget *area) {
    return widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

class TestLastClick : public QObject {
    Q_OBJECT

    // Whether the slow service's answer to the request naming `part` is
    // due: a page that waited for it would have had it by now.
    static bool answerDue(EngineWindow &w, const QByteArray &part) {
        return QTest::qWaitFor(
            [&] {
                for (const QByteArray &target : std::as_const(w.server.due)) {
                    if (target.contains(part))
                        return true;
                }
                return false;
            },
            20000);
    }

    // A Wangwang answer asked after `answerDue`: time for anything an old
    // page had left to do.
    static bool aLaterAnswerArrived(EngineWindow &w, const QString &account) {
        w.c().cmdWangwang->click();
        w.query(account);
        const bool answered =
            w.statusSettles(account.startsWith(u"off") ? QStringLiteral("旺旺不在线...")
                                                       : QStringLiteral("旺旺在线..."));
        w.c().cmdQQ->click();
        return answered;
    }

    // Looks at the pane with `look`, again and again, until something is
    // handed to the desktop.
    static bool lookUntilHandedOff(EngineWindow &w, const std::function<void()> &look) {
        return QTest::qWaitFor(
            [&] {
                if (!w.platform.shell.opened.isEmpty())
                    return true;
                look();
                return false;
            },
            20000);
    }

private Q_SLOTS:
    // A page stuck in its script costs the next chats nothing: the next page
    // shows and the next hand-off reaches the client long before any time
    // limit, and Tab never walks into the pane.
    void aHungPageCostsTheNextChatNothing() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("22222"));
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.contains("/report/hung"), 20000);
        QVERIFY(!test::engineHelpers(true).isEmpty());
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 10000);
        w.qq(w.c().cmdQliao, QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(w.platform.shell.opened, QStringList{FastClient}, 10000);

        w.c().cmbQQ->setFocus();
        QTRY_VERIFY(w.c().cmbQQ->hasFocus());
        QList<QWidget *> visited;
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
            QVERIFY2(!inside(QApplication::focusWidget(), w.pane()),
                     QApplication::focusWidget()->metaObject()->className());
        }
        // A positive control: Tab did walk the window's controls.
        QVERIFY(visited.contains(w.c().cmdQliao));
        QVERIFY(visited.contains(w.c().cmbQQ));
    }

    // A message page stuck in its script costs the QQ pane nothing: the
    // chat's page has a renderer of its own, and reaches the client.
    void aHungMessageCostsTheNextChatNothing() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::replaceText(w.c().cmbTaobao, QStringLiteral("hangs-after-load"));
        w.c().cmdTliao->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.contains("/report/hangs"), 20000);
        w.c().cmdQQ->click();
        // A chat page whose script leads to the client: it needs the renderer.
        w.qq(w.c().cmdQliao, QStringLiteral("33333"));
        QTRY_COMPARE_WITH_TIMEOUT(w.platform.shell.opened,
                                  QStringList{QStringLiteral("tencent://message/?uin=33333")},
                                  10000);
    }

    // A chat whose service is slow, then another click: the old chat reaches
    // neither the client nor the pane. Alone, it would have reached the client.
    void aLaterClickEndsASlowChat_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("handedOff");
        QTest::newRow("nothing after it") << QString() << QStringList{SlowClient};
        QTest::newRow("a presence query") << QStringLiteral("query") << QStringList{};
        QTest::newRow("a chat that hands off") << QStringLiteral("chat") << QStringList{FastClient};
    }
    void aLaterClickEndsASlowChat() {
        QFETCH(QString, then);
        QFETCH(QStringList, handedOff);
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("44441"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.server.targets.isEmpty(), 20000);
        if (then == u"query") {
            w.qq(w.c().cmdQchaxun, QStringLiteral("12345"));
            QTRY_VERIFY_WITH_TIMEOUT(w.showsGreenPicture(), 20000);
        } else if (then == u"chat") {
            w.qq(w.c().cmdQliao, QStringLiteral("1"));
        }
        QVERIFY(answerDue(w, "Uin=44441&"));
        if (!handedOff.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!w.platform.shell.opened.isEmpty(), 20000);
        QVERIFY(aLaterAnswerArrived(w, QStringLiteral("seller")));
        QCOMPARE(w.platform.shell.opened, handedOff);
        if (then == u"query")
            QVERIFY(w.showsGreenPicture());
    }

    // A slow chat page, then a presence query: the picture stays when the
    // page would have come. Alone, the page does come.
    void aSlowChatPageDoesNotReplaceALaterAnswer() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("44442"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        w.server.due.clear();
        const qsizetype asked = w.server.targets.size();
        w.qq(w.c().cmdQliao, QStringLiteral("44442"));
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.size() > asked, 20000);
        w.qq(w.c().cmdQchaxun, QStringLiteral("12345"));
        QTRY_VERIFY_WITH_TIMEOUT(w.showsGreenPicture(), 20000);
        QVERIFY(answerDue(w, "Uin=44442&"));
        QVERIFY(aLaterAnswerArrived(w, QStringLiteral("seller")));
        QVERIFY(w.showsGreenPicture());
        QVERIFY(!w.anyBlue());
    }

    // What the pane shows stays until the new click's own answer: a chat
    // page, then a picture, then a chat that hands off never brings the old
    // page back on the way.
    void noStalePageComesBack() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        w.qq(w.c().cmdQchaxun, QStringLiteral("12345"));
        QTRY_VERIFY_WITH_TIMEOUT(w.showsGreenPicture(), 20000);
        w.qq(w.c().cmdQliao, QStringLiteral("44441"));
        bool blueSeen = false;
        bool pictureKept = true;
        QVERIFY(lookUntilHandedOff(w, [&] {
            blueSeen = blueSeen || w.anyBlue();
            pictureKept = pictureKept && w.showsGreenPicture();
        }));
        QCOMPARE(w.platform.shell.opened, QStringList{SlowClient});
        QVERIFY2(!blueSeen, "the old chat page came back");
        QVERIFY2(pictureKept, "the picture went before the new chat's answer");
        QTRY_VERIFY_WITH_TIMEOUT(!w.showsGreenPicture(), 20000);
        QVERIFY(!w.anyBlue());
    }

    // A chat page on show, then a slow chat: the page stays in view, a still
    // picture of it, until the new chat's answer; nothing of it runs.
    void aPageStaysInViewUntilTheNextAnswer() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        w.qq(w.c().cmdQliao, QStringLiteral("44441"));
        bool keptInView = true;
        bool aPageShown = false;
        QVERIFY(lookUntilHandedOff(w, [&] {
            keptInView = keptInView && w.allBlue();
            aPageShown = aPageShown || w.showsAPage();
        }));
        QVERIFY2(keptInView, "the pane did not keep what it showed");
        QVERIFY2(!aPageShown, "the old page was still on show");
        QTRY_VERIFY_WITH_TIMEOUT(!w.anyBlue(), 20000);
    }

    // The page on show stays past the idle limit; one that shows nothing goes.
    // The page that goes is made after the one that stays, so its release
    // shows the other's time has passed.
    void aPageOnShowStays() {
        const EngineWindow::Options options{
            .wangwangHost = {}, .timeLimit = 10min, .idleLimit = 300ms};
        EngineWindow onShow(options);
        EngineWindow handedOff(options);
        QVERIFY(onShow.shown && handedOff.shown);
        onShow.qq(onShow.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(onShow.allBlue(), 20000);
        handedOff.qq(handedOff.c().cmdQliao, QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(handedOff.platform.shell.opened, QStringList{FastClient}, 20000);
        QVERIFY(handedOff.pane()->findChildren<QWidget *>().size() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(handedOff.pane()->findChildren<QWidget *>().isEmpty(), 20000);
        QVERIFY(onShow.showsAPage());
        QVERIFY(onShow.allBlue());
    }

    // Renderers of pages that showed a document may die, however often: the
    // engine has not stopped, and the next chat shows its page. A message
    // that only led to the client showed none.
    void killedRenderersDoNotStopTheEngine() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(),
                                  QStringLiteral("straight-to-client"));
        w.c().cmdTliao->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            w.platform.shell.opened,
            QStringList{QStringLiteral("aliim:sendmsg?uid=straight-to-client")}, 20000);
        w.c().cmdQQ->click();
        for (int kill = 0; kill < 2; ++kill) {
            w.qq(w.c().cmdQliao, QStringLiteral("55556"));
            QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
            QVERIFY(test::killEngineHelpers(true) > 0);
            QTRY_VERIFY_WITH_TIMEOUT(w.notice() && w.notice()->isVisible(), 20000);
            QCOMPARE(w.notice()->text(), QStringLiteral("无法连接QQ服务"));
        }
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        QVERIFY(w.notice()->isHidden());
        QVERIFY(!w.platform.engine.hasStopped());
        w.c().cmdWangwang->click();
        w.c().cmdAlichn->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.server.targets.last().startsWith("/msg.aw"), 20000);
        QVERIFY(w.c().lblTStatus->text() != test::EngineStoppedText);
    }

    // A service page's own timer leads to the client, as real chat pages do.
    void aChatPageScriptsItsWayToTheClient() {
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("33333"));
        QTRY_COMPARE_WITH_TIMEOUT(w.platform.shell.opened,
                                  QStringList{QStringLiteral("tencent://message/?uin=33333")},
                                  20000);
    }

    // A slow message service leads to the Wangwang client, unless the person
    // clicked something else in between.
    void aLaterClickEndsAMessage_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("handedOff");
        QTest::newRow("nothing after it")
            << QString() << QStringList{QStringLiteral("aliim:sendmsg?uid=to-client")};
        QTest::newRow("an msn address")
            << QStringLiteral("cmdMSN") << QStringList{QStringLiteral("msnim:add?contact=bob")};
    }
    void aLaterClickEndsAMessage() {
        QFETCH(QString, then);
        QFETCH(QStringList, handedOff);
        EngineWindow w(longLimits());
        QVERIFY(w.shown);
        w.c().cmdWangwang->click();
        test::WindowFixture::type(w.c().cmbTaobao->lineEdit(), QStringLiteral("to-client"));
        w.c().cmdTliao->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.server.targets.isEmpty(), 20000);
        if (!then.isEmpty()) {
            w.c().cmdOther->click();
            test::WindowFixture::type(w.c().txtOther, QStringLiteral("bob"));
            w.window->findChild<QAbstractButton *>(then)->click();
        }
        QVERIFY(answerDue(w, "uid=to-client"));
        if (then.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!w.platform.shell.opened.isEmpty(), 20000);
        QVERIFY(aLaterAnswerArrived(w, QStringLiteral("seller")));
        QCOMPARE(w.platform.shell.opened, handedOff);
    }

    // The limits a person relies on, as the window is built with them.
    void theLimits() {
        QCOMPARE(NavigationTimeLimit, std::chrono::milliseconds(15s));
        QCOMPARE(PageIdleLimit, std::chrono::milliseconds(60s));
        QCOMPARE(HandOffAfterArrival, std::chrono::milliseconds(5s));
    }
};

#include "test_last_click.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestLastClick>(argc, argv);
}
