// End to end: the real window, under an X server of its own, hands messenger
// addresses and web pages to the applications the desktop has registered.
// A recording handler stands in for every application.
#include "app/RealPlatform.h"
#include "app/StartUp.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/HandOffCases.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/StandardError.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lanque;

namespace {

QString xServerProblem;

} // namespace

class TestDesktopHandoff : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RecordingDesktop> desktop;
    std::unique_ptr<RealPlatform> platform;
    std::unique_ptr<frmCX> window;
    std::unique_ptr<WindowWiring> wiring;
    EndpointSettings settings = test::testSettings();

    QString handedFor(const std::function<void()> &action) {
        const qsizetype before = desktop->handed().size();
        action();
        if (!QTest::qWaitFor([&] { return desktop->handed().size() > before; }, 15000))
            return QStringLiteral("(nothing handed over)");
        // A second hand-off for the same click would land before the next
        // click's, and show there as one too many.
        const QStringList handed = desktop->handed();
        if (handed.size() != before + 1)
            return QStringLiteral("(handed over %1 times)").arg(handed.size() - before);
        return handed.last();
    }

private Q_SLOTS:
    void initTestCase() {
        if (!xServerProblem.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no X server could be started: ") + xServerProblem));
        desktop = std::make_unique<test::RecordingDesktop>(QStringList{
            QStringLiteral("msnim"), QStringLiteral("ymsgr"), QStringLiteral("callto"),
            QStringLiteral("http"), QStringLiteral("https"),
            // Never handed over, though the desktop would take them.
            QStringLiteral("about"), QStringLiteral("javascript"), QStringLiteral("smb")});
        platform = std::make_unique<RealPlatform>(QLocale::c(), settings);
        window = std::make_unique<frmCX>();
        wiring = std::make_unique<WindowWiring>(*window, settings, *platform);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanupTestCase() {
        window.reset();
        platform.reset();
    }

    void messengerButtons_data() { test::addMessengerAccountRows(); }
    void messengerButtons() {
        QFETCH(QString, button);
        QFETCH(QString, account);
        QFETCH(QString, address);
        const WindowModel &c = window->model();
        c.cmdOther->click();
        c.txtOther->clear();
        test::WindowFixture::type(c.txtOther, account);
        auto *clicked = window->findChild<QAbstractButton *>(button);
        QCOMPARE(handedFor([&] { QTest::mouseClick(clicked, Qt::LeftButton); }), address);
    }

    void headerLinks_data() { test::addHeaderLinkRows(); }
    void headerLinks() {
        QFETCH(QString, control);
        QFETCH(QString, page);
        auto *widget = window->findChild<QWidget *>(control);
        QCOMPARE(handedFor([&] {
                     QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
                 }),
                 page);
    }

    // An address the system would refuse as an argument is said so in one
    // line, and nothing is handed over; the next address goes as ever.
    void aTooLongAddressIsSaid() {
        const QString tooLong = QStringLiteral("callto://") + QString(200000, u'a');
        HandOff answer;
        const QByteArray said =
            test::standardErrorOf([&] { answer = platform->shellOpen().open(tooLong, {}); });
        QCOMPARE(answer.outcome, HandOff::Outcome::TooLong);
        QCOMPARE(QString::fromUtf8(said),
                 QStringLiteral("lanque: the address is too long to hand to the desktop (200009 "
                                "characters); nothing was handed over\n"));
        // The next hand-off is the only one: the long one never went.
        QCOMPARE(
            handedFor([&] { platform->shellOpen().open(QStringLiteral("callto://next"), {}); }),
            QStringLiteral("callto://next"));
    }

    // The system takes an argument of up to 131,071 bytes, its end aside:
    // the longest goes, one byte more does not.
    void theLongestAddressTheDesktopTakes_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("handed");
        QTest::newRow("the longest") << 32 * 4096 - 1 << true;
        QTest::newRow("a byte more") << 32 * 4096 << false;
    }
    void theLongestAddressTheDesktopTakes() {
        QFETCH(int, bytes);
        QFETCH(bool, handed);
        const QString address = QStringLiteral("callto://") + QString(bytes - 9, u'a');
        HandOff answer;
        const QString got = handedFor([&] {
            (void)test::standardErrorOf([&] { answer = platform->shellOpen().open(address, {}); });
            if (!handed) // the next one shows the long one never went
                platform->shellOpen().open(QStringLiteral("callto://next"), {});
        });
        QCOMPARE(answer.outcome, handed ? HandOff::Outcome::Opened : HandOff::Outcome::TooLong);
        QCOMPARE(got, handed ? address : QStringLiteral("callto://next"));
    }

    // Only the web and the messenger schemes go to the desktop: not a blank
    // page, not a script, not another application's scheme. The next address
    // is then the only one handed over.
    void otherAddressesAreNotHandedOver_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("blank page") << QStringLiteral("about:blank");
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("another scheme") << QStringLiteral("smb://server/share");
    }
    void otherAddressesAreNotHandedOver() {
        QFETCH(QString, address);
        QCOMPARE(handedFor([&] {
                     platform->shellOpen().open(address, {});
                     platform->shellOpen().open(QStringLiteral("callto://next"), {});
                 }),
                 QStringLiteral("callto://next"));
    }

    // The application starts with the environment the program was started
    // with: nothing the program set for itself (for the engine) since, and
    // what it changed as it was.
    void theApplicationGetsTheEnvironmentTheProgramStartedWith() {
        const QByteArray home = qgetenv("HOME");
        const QByteArray path = qgetenv("PATH");
        QVERIFY(!home.isEmpty() && !path.isEmpty());
        const QList<QByteArray> ownVariables{
            "QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH", "LANQUE_ENGINE_HELPER",
            "QTWEBENGINE_DISABLE_SANDBOX", "QT_XCB_GL_INTEGRATION"};
        for (const QByteArray &name : ownVariables)
            qputenv(name, "set by the program");
        qputenv("HOME", "/changed/by/the/program");
        const QString handed = handedFor(
            [&] { platform->shellOpen().open(QStringLiteral("callto://environment"), {}); });
        qputenv("HOME", home);
        QCOMPARE(handed, QStringLiteral("callto://environment"));
        const QStringList environment = desktop->environment();
        QVERIFY(environment.contains(QString::fromUtf8("HOME=" + home)));
        QVERIFY(environment.contains(QString::fromUtf8("PATH=" + path)));
        for (const QByteArray &name : ownVariables) {
            for (const QString &variable : environment)
                QVERIFY2(!variable.startsWith(QString::fromLatin1(name + '=')),
                         qPrintable(variable));
        }
    }

    void groupJoinOpensTheGroupPage() {
        const WindowModel &c = window->model();
        c.cmdQQ->click();
        test::WindowFixture::replaceText(c.cmbQQ, QStringLiteral("87654321"));
        QCOMPARE(handedFor([&] { QTest::mouseClick(c.cmdQgp, Qt::LeftButton); }),
                 QStringLiteral("http://qq-group.test/#jointhegroup/gid/87654321"));
    }
};

#include "test_desktop_handoff.moc"

int main(int argc, char *argv[]) {
    prepareStartEnvironment(runningAsRoot());
    test::XServer xServer;
    xServerProblem = xServer.start();
    if (xServerProblem.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestDesktopHandoff tests;
    return QTest::qExec(&tests, argc, argv);
}
