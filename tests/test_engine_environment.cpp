// The engine process's environment, made from the window's: the engine's
// switches are added there alone, the display is taken away, the user's own
// flags and scale are kept.
#include "engine/host/EngineEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lanque;

namespace {

// Built from an empty environment, not from the system's, so the results don't depend on the
// machine running the tests. The display entries are there to be seen removed or replaced, HOME to
// be seen passing through untouched.
QProcessEnvironment windowEnvironment() {
    QProcessEnvironment window;
    window.insert(QStringLiteral("HOME"), QStringLiteral("/home/someone"));
    window.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    window.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    window.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return window;
}

} // namespace

// Each test hands engineEnvironment a window environment, a port, a helper path, whether the user
// is root, and a scale, varies what it is about, then reads the environment returned. No engine
// process is started.
class TestEngineEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEngineDrawsOffscreenThroughTheGate() {
        const QProcessEnvironment engine =
            engineEnvironment(windowEnvironment(), 4321, QString(), false, 1.0);
        QCOMPARE(engine.value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("offscreen"));
        // Absence is asked with contains, since value gives an empty string both for a missing
        // variable and for an empty one.
        QVERIFY(!engine.contains(QStringLiteral("DISPLAY")));
        QVERIFY(!engine.contains(QStringLiteral("WAYLAND_DISPLAY")));
        QCOMPARE(engine.value(QStringLiteral("HOME")), QStringLiteral("/home/someone"));
        const QString flags = engine.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        // The port is the second argument, so 4321 has to come back in the proxy's address.
        QVERIFY(flags.contains(QStringLiteral("--proxy-server=socks5://127.0.0.1:4321")));
        // Chromium leaves loopback addresses out of a proxy by default; this entry takes that
        // exception away, so that requests to this machine go through the proxy too.
        QVERIFY(flags.contains(QStringLiteral("--proxy-bypass-list=<-loopback>")));
        QVERIFY(flags.contains(QStringLiteral("--jitless")));
        // Each page has a renderer of its own.
        QVERIFY(!flags.contains(QStringLiteral("--renderer-process-limit")));
    }

    void theSandboxIsOffForRootOnly() {
        for (const bool root : {true, false}) {
            const QProcessEnvironment engine =
                engineEnvironment(windowEnvironment(), 1, QString(), root, 1.0);
            // Compared with root itself, so one line checks both ways: set for true, missing for
            // false. The variable's value is not checked.
            QCOMPARE(engine.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")), root);
        }
    }

    // A user's own flags stay, the program's are added once.
    void theUsersFlagsStay() {
        QProcessEnvironment window = windowEnvironment();
        window.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                      QStringLiteral("--lang=zh-CN --disable-gpu"));
        const QString flags = engineEnvironment(window, 1, QString(), false, 1.0)
                                  .value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        // The user's text has to come first and unchanged, with anything added placed after it.
        QVERIFY(flags.startsWith(QStringLiteral("--lang=zh-CN --disable-gpu")));
        QCOMPARE(flags.count(QStringLiteral("--disable-gpu")), 1);
    }

    void theWindowsScaleIsTheEngines_data() {
        QTest::addColumn<QString>("usersOwn");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("engines");
        // An empty result is expected here, which value also gives when the variable is not set at
        // all.
        QTest::newRow("scale 1") << QString() << 1.0 << QString();
        // The number is written in its short form: 2.0 becomes "2", not "2.0".
        QTest::newRow("scale 2") << QString() << 2.0 << QStringLiteral("2");
        // The user's factor is not multiplied by the scale: 1.5 stays 1.5 and does not become
        // 2.25.
        QTest::newRow("the user's own") << QStringLiteral("1.5") << 1.5 << QStringLiteral("1.5");
    }
    void theWindowsScaleIsTheEngines() {
        QFETCH(QString, usersOwn);
        QFETCH(double, scale);
        QFETCH(QString, engines);
        QProcessEnvironment window = windowEnvironment();
        // An empty column stands for a user who set nothing; inserting it would make a variable
        // that exists but is empty.
        if (!usersOwn.isEmpty())
            window.insert(QStringLiteral("QT_SCALE_FACTOR"), usersOwn);
        const QProcessEnvironment engine = engineEnvironment(window, 1, QString(), false, scale);
        QCOMPARE(engine.value(QStringLiteral("QT_SCALE_FACTOR")), engines);
    }

    // The quiet helper, when it is there, starts the engine's processes and
    // is told which real one to hand over to; the window's own choice of
    // helper is that real one.
    void theQuietHelperStandsInFront() {
        QTemporaryDir folder;
        const QString quiet = folder.filePath(QStringLiteral("lanque-engine-helper"));
        QFile helper(quiet);
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.close();
        // Nothing runs the helper in this test, so an empty file its owner may execute is enough.
        helper.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QProcessEnvironment window = windowEnvironment();
        window.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"), QStringLiteral("/opt/Helper"));
        const QProcessEnvironment engine = engineEnvironment(window, 1, quiet, false, 1.0);
        QCOMPARE(engine.value(QStringLiteral("QTWEBENGINEPROCESS_PATH")), quiet);
        // The window's choice moves to this variable, because the quiet helper has taken its place
        // in the other.
        QCOMPARE(engine.value(QStringLiteral("LANQUE_ENGINE_HELPER")),
                 QStringLiteral("/opt/Helper"));
        // Without it, the engine starts its processes as it would.
        const QProcessEnvironment without =
            engineEnvironment(window, 1, folder.filePath(QStringLiteral("none")), false, 1.0);
        // The path given here is not empty, but no file was made there, so the window's choice has
        // to stay where it was.
        QCOMPARE(without.value(QStringLiteral("QTWEBENGINEPROCESS_PATH")),
                 QStringLiteral("/opt/Helper"));
        QVERIFY(!without.contains(QStringLiteral("LANQUE_ENGINE_HELPER")));
    }
};

// The main made here has a QCoreApplication and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestEngineEnvironment)
#include "test_engine_environment.moc"
