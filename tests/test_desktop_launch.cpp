// What the desktop's open action says of an application, on a desktop of the
// test's own: one that cannot be started is named as such, and one that
// gives up right after its start is told later, within the limit only.
#include "desktop/DesktopShellOpen.h"
#include "tests/support/RecordingDesktop.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace lanque;
using namespace std::chrono_literals;
using Outcome = HandOff::Outcome;
using test::RecordingDesktop;

Q_DECLARE_METATYPE(HandOff::Outcome)

namespace {

// The limit the tests give the launcher: short, so nothing waits long.
constexpr std::chrono::milliseconds QuitLimit = 600ms;

} // namespace

class TestDesktopLaunch : public QObject {
    Q_OBJECT

    QTemporaryDir programs;
    std::unique_ptr<RecordingDesktop> desktop;

    // A shell script of the test's own.
    QByteArray script(const QString &name, const QByteArray &body) const {
        const QString path = programs.filePath(name);
        RecordingDesktop::writeExecutable(path, "#!/bin/sh\n" + body + "\n");
        return path.toUtf8();
    }
    // A program that may not be run.
    QByteArray notExecutable() const {
        const QByteArray path = script(QStringLiteral("plain"), "exit 0");
        QFile::setPermissions(QString::fromUtf8(path), QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private Q_SLOTS:
    // Where the application that fails late writes the descriptors it has.
    QString descriptorsPath() const { return programs.filePath(QStringLiteral("descriptors")); }

    void initTestCase() {
        // A session bus that is not there, whatever the machine has.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        desktop = std::make_unique<RecordingDesktop>(
            QStringList{QStringLiteral("callto")},
            QList<RecordingDesktop::Application>{
                {QStringLiteral("false"),
                 QStringLiteral("Fails"),
                 "/bin/false %u",
                 {QStringLiteral("msnim")}},
                {QStringLiteral("missing"),
                 QStringLiteral("Missing"),
                 "/nonexistent/missing %u",
                 {QStringLiteral("tencent")}},
                {QStringLiteral("slow"),
                 QStringLiteral("Fails late"),
                 script(QStringLiteral("slow"),
                        "ls /proc/$$/fd > '" + descriptorsPath().toUtf8() + "'; sleep 1; exit 3") +
                     " %u",
                 {QStringLiteral("aliim")}},
                {QStringLiteral("soon"),
                 QStringLiteral("Fails soon"),
                 script(QStringLiteral("soon"), "sleep 0.2; exit 3") + " %u",
                 {QStringLiteral("wangwang")}},
                {QStringLiteral("killed"),
                 QStringLiteral("Killed"),
                 script(QStringLiteral("killed"), "kill -9 $$") + " %u",
                 {QStringLiteral("https")}},
                {QStringLiteral("plain"),
                 QStringLiteral("Not executable"),
                 notExecutable() + " %u",
                 {QStringLiteral("http")}},
            });
    }

    // What open() answers at once, and what it tells later within the limit.
    void whatBecameOfIt_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Outcome>("now");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("toldLater");
        const auto row = [](const char *name, const char *address, Outcome now, const char *named,
                            bool toldLater) {
            QTest::newRow(name) << QString::fromLatin1(address) << now << QString::fromLatin1(named)
                                << toldLater;
        };
        // It writes down the address and ends well, at once.
        row("an application that works", "callto://bob", Outcome::Opened, "Recorder", false);
        row("none registered", "ymsgr:sendIM?bob", Outcome::NoApplication, "", false);
        row("one that fails at once", "msnim:add?contact=bob", Outcome::Opened, "Fails", true);
        row("one that fails within the limit", "wangwang:bob", Outcome::Opened, "Fails soon", true);
        row("one that fails after the limit", "aliim:bob", Outcome::Opened, "Fails late", false);
        row("one killed at once", "https://example.com/", Outcome::Opened, "Killed", true);
        row("one whose program is missing", "tencent://message/?uin=1", Outcome::LaunchFailed,
            "Missing", false);
        row("one whose program is not executable", "http://example.com/", Outcome::LaunchFailed,
            "Not executable", false);
    }
    // The application has only the descriptors it is given, not one the
    // program opened without asking it to close on exec.
    void theApplicationInheritsNoDescriptor() {
        const int leaked = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC
        QVERIFY(leaked >= 0);
        const int kept = ::dup2(leaked, 57);
        QCOMPARE(kept, 57);
        QFile::remove(descriptorsPath());
        DesktopShellOpen shell(false, QuitLimit);
        QCOMPARE(shell.open(QStringLiteral("aliim:bob"), {}).outcome, Outcome::Opened);
        QStringList descriptors;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(descriptors = RecordingDesktop::linesOf(descriptorsPath())).isEmpty(), 5000);
        ::close(kept);
        ::close(leaked);
        QVERIFY2(descriptors.contains(QStringLiteral("2")), qPrintable(descriptors.join(u' ')));
        QVERIFY2(!descriptors.contains(QStringLiteral("57")), qPrintable(descriptors.join(u' ')));
        QVERIFY2(!descriptors.contains(QString::number(leaked)),
                 qPrintable(descriptors.join(u' ')));
    }

    // A launch the system refuses is said as failed, naming the application,
    // not as opened: here the program's environment and a long address
    // together pass what the system lets a new program have (E2BIG), in a
    // copy of this test started with such an environment.
    void aLaunchTheSystemRefusesIsSaid() {
        const long argumentMax = sysconf(_SC_ARG_MAX);
        QVERIFY(argumentMax > 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Variables of at most 96 KiB (one may have 128) up to 64 KiB short of
        // the limit: enough to start, not with a 120 KiB address besides.
        qint64 room = argumentMax - 64 * 1024;
        for (const QString &name : environment.keys())
            room -= name.size() + environment.value(name).size() + 2 + qint64(sizeof(char *));
        for (int i = 0; room > 1024; ++i) {
            const qsizetype size = qsizetype(std::min<qint64>(96 * 1024, room - 512));
            environment.insert(QStringLiteral("LANQUE_FILLER_%1").arg(i), QString(size, u'x'));
            room -= size + 32 + qint64(sizeof(char *));
        }
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--launch-too-much")});
        QVERIFY(copy.waitForFinished(20000));
        QCOMPARE(copy.exitCode(), 0);
        QCOMPARE(copy.readAllStandardOutput(), QByteArray("LaunchFailed Recorder\n"));
    }

    // In a sandbox the portal opens addresses; with no session bus to reach
    // it, nothing is opened, and that is said.
    void thePortalWithoutABusOpensNothing() {
        DesktopShellOpen sandboxed(true, QuitLimit);
        QCOMPARE(sandboxed.open(QStringLiteral("callto://bob"), {}).outcome, Outcome::LaunchFailed);
    }

    // Either sign of a sandbox is enough.
    void aSnapIsASandbox() {
        if (QFile::exists(QStringLiteral("/.flatpak-info")))
            QSKIP("this machine is a Flatpak sandbox");
        qunsetenv("SNAP");
        QVERIFY(!runningInSandbox());
        qputenv("SNAP", "/snap/lanque/1");
        QVERIFY(runningInSandbox());
        qunsetenv("SNAP");
    }

    void whatBecameOfIt() {
        QFETCH(QString, address);
        QFETCH(Outcome, now);
        QFETCH(QString, named);
        QFETCH(bool, toldLater);
        DesktopShellOpen shell(false, QuitLimit);
        QList<HandOff> later;
        const HandOff answer =
            shell.open(address, [&later](const HandOff &failure) { later.append(failure); });
        QCOMPARE(answer.outcome, now);
        QCOMPARE(answer.application, named);
        // Never from inside the call.
        QVERIFY(later.isEmpty());
        if (toldLater) {
            QTRY_COMPARE_WITH_TIMEOUT(later.size(), 1, 5000);
            QCOMPARE(later.first().outcome, Outcome::QuitAtOnce);
            QCOMPARE(later.first().application, named);
        }
        // Past the limit, and past the end of the one that fails late.
        QTest::qWait(int((QuitLimit + 700ms).count()));
        QCOMPARE(later.size(), toldLater ? 1 : 0);
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    // The copy aLaunchTheSystemRefusesIsSaid starts: one launch of an address
    // that fits the desktop's bound, with the environment it was given.
    if (argc == 2 && qstrcmp(argv[1], "--launch-too-much") == 0) {
        DesktopShellOpen shell(false);
        const HandOff answer =
            shell.open(QStringLiteral("callto://") + QString(120 * 1024, u'a'), {});
        const char *outcome = answer.outcome == Outcome::LaunchFailed ? "LaunchFailed"
                              : answer.outcome == Outcome::Opened     ? "Opened"
                                                                      : "other";
        std::printf("%s %s\n", outcome, qPrintable(answer.application));
        return 0;
    }
    TestDesktopLaunch tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_desktop_launch.moc"
