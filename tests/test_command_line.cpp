// The program's command line, run as a packager would run it: no display.
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// Both tests start the real program from the directory of the test's own executable, so it has to
// be built there first. They see only what a caller sees: exit status, standard output and
// standard error.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The form of the expected output decides how it is compared: empty means nothing may be
    // printed, a final newline means the whole text, and anything else is a part to be found.
    // Standard error is always compared whole.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("Usage: ") << QString();
        QTest::newRow("short help")
            << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("--version") << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("lanque " LANQUE_VERSION "\n") << QString();
        // Status 2 marks a mistake in the arguments, while a failure to start the window gives 1,
        // so a script can tell them apart.
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << QString()
            << QStringLiteral("lanque: Unknown option 'frobnicate'. Try lanque --help.\n");
        // Qt's own options are not taken, so they are not offered either.
        QTest::newRow("no help on Qt's options")
            << QStringList{QStringLiteral("--help-all")} << 2 << QString()
            << QStringLiteral("lanque: Unknown option 'help-all'. Try lanque --help.\n");
        QTest::newRow("no display")
            << QStringList{} << 1 << QString()
            << QStringLiteral(
                   "lanque: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set): "
                   "run the window under a virtual X server instead, with: xvfb-run -a "
                   "lanque\n");
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An inherited display or platform setting could let the program open its window, and the
        // row without arguments would then wait instead of getting its message.
        for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(display));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"),
                      arguments);
        // Also false when the program could not be started, so a missing binary fails here and not
        // in the comparisons below.
        QVERIFY(program.waitForFinished(20000));
        // Has to come before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        if (out.isEmpty())
            QVERIFY(printed.isEmpty());
        else if (out.endsWith(u'\n'))
            QCOMPARE(printed, out);
        else
            QVERIFY2(printed.contains(out), qPrintable(printed));
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    }

    // What stops the toolkit is said, however quiet it is kept otherwise, and
    // the program ends with a status that says it failed.
    void aFatalMessageReachesTheTerminal() {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Logging rules from the caller's environment could change which messages appear.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        // No plugin has this name, so Qt gives up while the application object is being made.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        QVERIFY(program.waitForFinished(20000));
        // A fatal Qt message normally aborts the process, which would count as a crash. A normal
        // exit with status 1 shows that the program ends in its own way.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        // Only two fragments are looked for, as the rest of the wording comes from Qt.
        QVERIFY2(said.contains(u"lanque: ") && said.contains(u"no Qt platform plugin"),
                 qPrintable(said));
    }
};

#include "test_command_line.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestCommandLine>(argc, argv);
}
