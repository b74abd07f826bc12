// The desktop notification of an account that came online, on a session bus
// of the test's own: what the notification service is asked to show, and
// the line said when there is no service to ask.
#include "desktop/DesktopNotifier.h"
#include "tests/support/RecordingNotifications.h"
#include "tests/support/SessionBus.h"
#include "tests/support/StandardError.h"

#include <QCoreApplication>
#include <QTest>

using namespace lanque;

class TestDesktopNotifier : public QObject {
    Q_OBJECT

    test::SessionBus bus;

private Q_SLOTS:
    void initTestCase() {
        if (const QString problem = bus.start(); !problem.isEmpty())
            QSKIP(qPrintable(problem));
    }

    // Before any service serves the bus: said once, however often asked.
    void withoutAServiceItSaysSoOnce() {
        test::CaughtStandardError caught;
        DesktopNotifier notifier;
        notifier.sayIfUnavailable();
        notifier.sayIfUnavailable();
        notifier.accountOnline(QStringLiteral("seller"));
        QTest::qWait(0);
        QVERIFY(QTest::qWaitFor([&] { return caught.text().contains('\n'); }, 5000));
        QCOMPARE(caught.release(),
                 QByteArray("lanque: no desktop notification can be shown (no notification "
                            "service runs on the session bus); the watch goes on\n"));
    }

    void theServiceIsAskedToShowTheAccount() {
        test::RecordingNotifications notifications;
        QVERIFY(notifications.serve(bus.address));
        test::CaughtStandardError caught;
        DesktopNotifier notifier;
        notifier.sayIfUnavailable();
        notifier.accountOnline(QStringLiteral("卖家"));
        QVERIFY(QTest::qWaitFor([&] { return !notifications.shown.isEmpty(); }, 5000));
        QCOMPARE(notifications.shown,
                 (QList<QStringList>{{QStringLiteral("蓝鹊在线聊天工具"), QStringLiteral("lanque"),
                                      QStringLiteral("卖家"), QStringLiteral("旺旺在线"),
                                      QStringLiteral("cn.shizhu.lanque")}}));
        QCOMPARE(caught.release(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "test_desktop_notifier.moc"
