// Inside a sandbox the desktop's applications cannot be seen: every address
// goes to the desktop portal, as typed, and the portal asks the person. A
// portal of the test's own answers on a session bus of the test's own.
#include "desktop/DesktopShellOpen.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QTest>
#include <memory>

using namespace lanque;

// Records what it is asked to open.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public Q_SLOTS:
    QDBusObjectPath OpenURI(const QString &parentWindow, const QString &uri,
                            const QVariantMap &options) {
        Q_UNUSED(parentWindow);
        Q_UNUSED(options);
        asked.append(uri);
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t"));
    }

public:
    QStringList asked;
};

class TestDesktopPortal : public QObject {
    Q_OBJECT

    test::SessionBus bus;
    std::unique_ptr<test::RecordingDesktop> desktop;
    QDBusConnection portalConnection{QString()};
    FakePortal portal;

private Q_SLOTS:
    void initTestCase() {
        const QString problem = bus.start();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        // The desktop would take them too: what goes to the portal goes nowhere else.
        desktop = std::make_unique<test::RecordingDesktop>(QStringList{
            QStringLiteral("callto"), QStringLiteral("tencent"), QStringLiteral("http")});
        portalConnection =
            QDBusConnection::connectToBus(QString::fromUtf8(bus.address), QStringLiteral("portal"));
        QVERIFY(portalConnection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalConnection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void thePortalGetsTheExactText_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("skype, a blank in the name") << QStringLiteral("callto://a%20b@c");
        QTest::newRow("skype, a phone number") << QStringLiteral("callto://+8613800000000");
        QTest::newRow("skype, a live name") << QStringLiteral("callto://live:abc");
        QTest::newRow("qq chat") << QStringLiteral("tencent://message/?uin=1&Site=x&Menu=yes");
        QTest::newRow("web page") << QStringLiteral("http://maker.test/cn");
    }
    void thePortalGetsTheExactText() {
        QFETCH(QString, address);
        DesktopShellOpen sandboxed(true);
        portal.asked.clear();
        QCOMPARE(sandboxed.open(address, {}).outcome, HandOff::Outcome::Opened);
        QVERIFY(QTest::qWaitFor([&] { return !portal.asked.isEmpty(); }, 10000));
        QCOMPARE(portal.asked, QStringList{address});
        QVERIFY(desktop->handed().isEmpty());
    }

    // Outside a sandbox the same address goes to the desktop's application,
    // and not to the portal.
    void outsideASandboxThePortalIsNotAsked() {
        DesktopShellOpen unsandboxed(false);
        portal.asked.clear();
        QCOMPARE(unsandboxed.open(QStringLiteral("callto://a%20b@c"), {}).outcome,
                 HandOff::Outcome::Opened);
        QVERIFY(QTest::qWaitFor([&] { return !desktop->handed().isEmpty(); }, 10000));
        QCOMPARE(desktop->handed(), QStringList{QStringLiteral("callto://a%20b@c")});
        QVERIFY(portal.asked.isEmpty());
    }

    // The portal is asked only what the desktop would be asked.
    void otherSchemesDoNotReachThePortal() {
        DesktopShellOpen sandboxed(true);
        portal.asked.clear();
        QCOMPARE(sandboxed.open(QStringLiteral("smb://server/share"), {}).outcome,
                 HandOff::Outcome::Refused);
        QCOMPARE(sandboxed.open(QStringLiteral("callto://next"), {}).outcome,
                 HandOff::Outcome::Opened);
        QVERIFY(QTest::qWaitFor([&] { return !portal.asked.isEmpty(); }, 10000));
        QCOMPARE(portal.asked, QStringList{QStringLiteral("callto://next")});
    }
};

#include "test_desktop_portal.moc"

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestDesktopPortal tests;
    return QTest::qExec(&tests, argc, argv);
}
