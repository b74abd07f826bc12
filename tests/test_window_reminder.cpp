// 上线提醒 in the real window, with the keyboard alone: the presence service
// stands in on 127.0.0.1, the account it answers for comes online while the
// window watches it, and the desktop's notification service, on a session
// bus of the test's own, records what it is asked to show.
#include "addresses/ServiceAddresses.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "desktop/DesktopNotifier.h"
#include "tests/support/ControlActions.h"
#include "tests/support/EnginePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingNotifications.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

using namespace lanque;
using test::LoopbackServer;

class TestWindowReminder : public QObject {
    Q_OBJECT

    test::SessionBus bus;
    bool online = false;
    int asked = 0;
    LoopbackServer service{[this](const QByteArray &target) {
        if (target.startsWith("/online.ww?")) {
            ++asked;
            return LoopbackServer::redirect(
                (online ? service.url(QStringLiteral("/online.gif"))
                        : ServiceAddresses(settings()).WangwangOfflineImageAddress())
                    .toLatin1());
        }
        return LoopbackServer::image(test::solidPng(16, 16, Qt::green));
    }};

    EndpointSettings settings() const {
        EndpointSettings s = test::testSettings();
        s.WangwangHost = service.host();
        s.WangwangImageHost = service.host();
        return s;
    }
    static void press(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }

private Q_SLOTS:
    void initTestCase() {
        if (const QString problem = bus.start(); !problem.isEmpty())
            QSKIP(qPrintable(problem));
    }

    void anAccountThatComesOnlineIsTold() {
        test::RecordingNotifications notifications;
        QVERIFY(notifications.serve(bus.address));
        test::EnginePlatform platform;
        DesktopNotifier notifier;
        platform.notifier = &notifier;
        frmCX window;
        const WindowWiring wiring(window, settings(), platform);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const WindowModel &c = window.model();
        QLabel *link = c.lblTRemind;

        // Tab from the QQ box to the Wangwang one, type, and press the query.
        test::ControlActions::click(c.cmdWangwang);
        c.cmbTaobao->setFocus();
        test::ControlActions::type(c.cmbTaobao->lineEdit(), QStringLiteral("seller"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c.cmdTchaxun);
        QVERIFY(!link->isVisible());
        press(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(c.lblTStatus->text(), QStringLiteral("旺旺不在线..."), 20000);
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("上线提醒"));
        QCOMPARE(link->font().family(), window.font().family());
        // The link is the Tab stop after the trade message.
        for (const QAbstractButton *passed : {c.cmdTliao, c.cmdAlichn}) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), passed);
        }
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        press(Qt::Key_Space);
        QCOMPARE(link->text(), QStringLiteral("取消提醒"));
        QCOMPARE(asked, 1);
        // A screen reader finds a link, named by its text and described by its
        // tooltip, and presses it as a link: the watch ends, and starts again.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("取消提醒"));
        QCOMPARE(accessible->text(QAccessible::Description), link->toolTip());
        QVERIFY(link->toolTip().contains(u"seller"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(link->text(), QStringLiteral("上线提醒"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("上线提醒"));
        press(Qt::Key_Space);
        QCOMPARE(link->text(), QStringLiteral("取消提醒"));

        // A round while offline changes nothing; then the account comes online.
        QVERIFY(platform.clock && platform.clock->waiting);
        platform.clock->fire();
        QTRY_COMPARE_WITH_TIMEOUT(asked, 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(platform.clock->waiting, 20000);
        QVERIFY(notifications.shown.isEmpty());
        QCOMPARE(c.lblTStatus->text(), QStringLiteral("旺旺不在线..."));
        online = true;
        platform.clock->fire();
        QTRY_COMPARE_WITH_TIMEOUT(notifications.shown.size(), 1, 20000);
        QCOMPARE(notifications.shown.first(),
                 (QStringList{QStringLiteral("蓝鹊在线聊天工具"), QStringLiteral("lanque"),
                              QStringLiteral("seller"), QStringLiteral("旺旺在线"),
                              QStringLiteral("cn.shizhu.lanque")}));
        QCOMPARE(c.lblTStatus->text(), QStringLiteral("旺旺在线..."));
        QVERIFY(c.imgTshow->isVisible());
        QVERIFY(!c.imgThide->isVisible());
        QVERIFY(!link->isVisible());
        QVERIFY(!platform.clock->waiting);
        QCOMPARE(asked, 3);
    }
};

#include "test_window_reminder.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestWindowReminder>(argc, argv);
}
