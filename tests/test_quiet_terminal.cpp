// What the program prints on its terminal while its window comes up on a
// desktop without a runtime directory, where Qt warns of one.
#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

// Whether a window with this title is on the X server's screen.
bool windowShown(const QString &title) {
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!tree.waitForFinished(5000))
        return false;
    return QString::fromUtf8(tree.readAllStandardOutput()).contains(u'"' + title + u'"');
}

} // namespace

class TestQuietTerminal : public QObject {
    Q_OBJECT

    lanque::test::XServer xServer;

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QFAIL("xwininfo is not installed (package x11-utils)");
        if (const QString problem = xServer.start(); !problem.isEmpty())
            QFAIL(qPrintable(problem));
    }

    // The toolkit's own warnings stay off the terminal; logging rules the
    // user sets still win, which is also what shows the warning would come.
    void onlyTheProgramSpeaks_data() {
        QTest::addColumn<QString>("loggingRules");
        QTest::addColumn<bool>("toolkitWarns");
        QTest::newRow("quiet") << QString() << false;
        QTest::newRow("rules win") << QStringLiteral("default.warning=true") << true;
    }
    void onlyTheProgramSpeaks() {
        QFETCH(QString, loggingRules);
        QFETCH(bool, toolkitWarns);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!loggingRules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        QVERIFY(program.waitForStarted());
        QVERIFY(
            QTest::qWaitFor([] { return windowShown(QStringLiteral("蓝鹊在线聊天工具")); }, 30000));
        program.terminate();
        QVERIFY(program.waitForFinished(10000));

        const QStringList lines =
            QString::fromUtf8(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QStringList notOurs;
        for (const QString &line : lines) {
            if (!line.startsWith(u"lanque: "))
                notOurs.append(line);
        }
        if (toolkitWarns)
            QVERIFY2(notOurs.join(u'\n').contains(u"XDG_RUNTIME_DIR not set"),
                     qPrintable(lines.join(u'\n')));
        else
            QVERIFY2(notOurs.isEmpty(), qPrintable(notOurs.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestQuietTerminal)
#include "test_quiet_terminal.moc"
