// The program's command line, run as a packager would run it: no display.
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << QString()
            << QStringLiteral("lanque: Unknown option 'frobnicate'. Try lanque --help.\n");
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(display));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"),
                      arguments);
        QVERIFY(program.waitForFinished(20000));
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
};

#include "test_command_line.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestCommandLine>(argc, argv);
}
