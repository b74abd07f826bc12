// What the program says and settles before Qt starts, for root and for
// everyone else, whoever runs the tests: its environment stays its own.
#include "app/StartUp.h"
#include "tests/support/StandardError.h"

#include <QTest>

using lanque::test::standardErrorOf;

class TestStartUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }

    void sandboxIsOffForRootOnly_data() {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("root") << true
                              << QByteArray("lanque: running as root, so the browser sandbox is "
                                            "turned off\n");
        QTest::newRow("anyone else") << false << QByteArray();
    }
    void sandboxIsOffForRootOnly() {
        QFETCH(bool, root);
        QFETCH(QByteArray, said);
        const QByteArray printed = standardErrorOf([&] { lanque::prepareStartEnvironment(root); });
        QCOMPARE(printed, said);
    }

    // The engine's switches are the engine process's own: the window's
    // environment, which the applications it starts get, has none of them.
    void theEnginesVariablesAreNotTheWindows() {
        for (const bool root : {true, false}) {
            (void)standardErrorOf([root] { lanque::prepareStartEnvironment(root); });
            for (const char *name :
                 {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS",
                  "QTWEBENGINEPROCESS_PATH", "LANQUE_ENGINE_HELPER", "QT_XCB_GL_INTEGRATION"})
                QVERIFY2(!qEnvironmentVariableIsSet(name), name);
        }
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
};

QTEST_APPLESS_MAIN(TestStartUp)
#include "test_start_up.moc"
