// What the program settles in its environment before Qt starts, for root and
// for everyone else, whoever runs the tests.
#include "app/StartUp.h"
#include "tests/support/StandardError.h"

#include <QTest>

using lanque::test::standardErrorOf;

class TestStartUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QT_XCB_GL_INTEGRATION");
    }

    void sandboxIsOffForRootOnly_data() {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("sandboxOff");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("root") << true << true
                              << QByteArray("lanque: running as root, so the browser sandbox is "
                                            "turned off\n");
        QTest::newRow("anyone else") << false << false << QByteArray();
    }
    void sandboxIsOffForRootOnly() {
        QFETCH(bool, root);
        QFETCH(bool, sandboxOff);
        QFETCH(QByteArray, said);
        const QByteArray printed = standardErrorOf([&] { lanque::prepareEngineEnvironment(root); });
        QCOMPARE(printed, said);
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), sandboxOff);
        // Drawing stays in software for everyone.
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
    }

    // Of the toolkit's own messages, only the critical ones reach the
    // terminal, in the program's voice.
    void onlyTheToolkitsCriticalMessagesAreSaid() {
        qunsetenv("QT_LOGGING_RULES");
        const QtMessageHandler testsOwn = qInstallMessageHandler(nullptr);
        const QByteArray printed = standardErrorOf([] {
            lanque::quietenTheToolkit();
            qDebug("some detail");
            qWarning("a warning");
            qCritical("something is badly wrong");
        });
        qInstallMessageHandler(testsOwn);
        QCOMPARE(printed, QByteArray("lanque: something is badly wrong\n"));
    }

    void aUsersOwnGraphicsChoiceIsKept() {
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
        (void)standardErrorOf([] { lanque::prepareEngineEnvironment(false); });
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_egl"));
    }
};

QTEST_APPLESS_MAIN(TestStartUp)
#include "test_start_up.moc"
