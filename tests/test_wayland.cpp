// The real program on a Wayland desktop: a headless weston of the test's own,
// Qt's Wayland platform plugin, and no X server anywhere. It is driven over
// the accessibility bus and read back from the compositor: its log of what
// the program asked of it, and its output. The program keeps its built-in
// public hosts; the user's proxy, which presence questions and the engine's
// gate both go through, is a loopback server answering for the QQ services.
#include "addresses/EndpointSettings.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pixels.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/StandardError.h"
#include "tests/support/WaylandCompositor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

using namespace lanque;
using test::AccessibleNode;
using test::AccessibleRef;
using test::LoopbackServer;

namespace {

const QString Title = QStringLiteral("蓝鹊在线聊天工具");
const QByteArray ChatClient = "tencent://message/?uin=123456789&Menu=yes";

bool waylandPluginInstalled() {
    return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
        .exists(QStringLiteral("libqwayland-generic.so"));
}

// Whether the compositor was asked for a window titled `title`, and was then
// given a picture of it: its toplevel's surface had a buffer attached and committed.
bool mappedWithTitle(const QString &log, const QString &title) {
    const QRegularExpression titled(QStringLiteral("xdg_toplevel@(\\d+)\\.set_title\\(\"") +
                                    QRegularExpression::escape(title) + QStringLiteral("\"\\)"));
    const QRegularExpressionMatch named = titled.match(log);
    if (!named.hasMatch())
        return false;
    const QRegularExpression toplevel(QStringLiteral("xdg_surface@(\\d+)\\.get_toplevel\\(new id "
                                                     "xdg_toplevel@") +
                                      named.captured(1) + QStringLiteral("\\)"));
    const QRegularExpressionMatch made = toplevel.match(log);
    if (!made.hasMatch())
        return false;
    const QRegularExpression role(QStringLiteral("get_xdg_surface\\(new id xdg_surface@") +
                                  made.captured(1) + QStringLiteral(", wl_surface@(\\d+)\\)"));
    const QRegularExpressionMatch surface = role.match(log);
    if (!surface.hasMatch())
        return false;
    const QString on = QStringLiteral("wl_surface@") + surface.captured(1);
    const qsizetype attached =
        log.indexOf(on + QStringLiteral(".attach(wl_buffer@"), named.capturedEnd());
    return attached >= 0 && log.indexOf(on + QStringLiteral(".commit()"), attached) >= 0;
}

// The files the running program has mapped: its libraries and plugins.
QByteArray mapsOf(const QProcess &program) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

    test::WaylandCompositor compositor;
    test::AccessibilityBus bus;
    std::unique_ptr<test::RecordingDesktop> desktop;
    // The QQ presence and chat services, as the user's proxy reaches them:
    // the presence picture is magenta, and a chat goes to the QQ client.
    LoopbackServer world{[](const QByteArray &target) {
        if (target.contains("/pa?p=2:123456789:41"))
            return LoopbackServer::image(test::solidPng(40, 20, Qt::magenta));
        if (target.contains("/msgrd?"))
            return LoopbackServer::redirect(ChatClient);
        return LoopbackServer::page("<p>not here</p>", 404);
    }};
    QProcess program;
    std::optional<AccessibleRef> application;

    // The first control of that name and role after the one named `after`.
    std::optional<AccessibleRef> find(const QString &after, const QString &name,
                                      const QString &role) {
        bool past = false;
        for (const AccessibleNode &node : bus.walk(*application)) {
            past = past || node.name == after;
            if (past && node.name == name && node.role == role)
                return node.ref;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!waylandPluginInstalled())
            QSKIP("Qt's Wayland platform plugin (qt6-wayland) is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QSKIP("weston is not installed");
        const QString compositorProblem = compositor.start();
        QVERIFY2(compositorProblem.isEmpty(), qPrintable(compositorProblem));
        const QString busProblem = bus.start();
        QVERIFY2(busProblem.isEmpty(), qPrintable(busProblem));
        desktop = std::make_unique<test::RecordingDesktop>(QStringList{QStringLiteral("tencent")});

        program.setProcessEnvironment(
            test::programBehindProxy(QStringLiteral("wayland"), world.url(QString())));
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        QVERIFY(program.waitForStarted());
        application = bus.application(Title);
        QVERIFY2(application, "the program never appeared on the accessibility bus");
    }
    void cleanupTestCase() {
        program.terminate();
        program.waitForFinished(5000);
    }

    void theWindowMapsWithItsTitle() {
        QVERIFY2(QTest::qWaitFor([&] { return mappedWithTitle(compositor.log(), Title); }, 10000),
                 "the compositor was not given a titled window to show");
        // Shown, it has loaded only what it draws with: no network stack, no
        // image-format plugin (the next test shows both come when needed).
        const QByteArray maps = mapsOf(program);
        QVERIFY(maps.contains("libQt6Widgets"));
        QVERIFY(!maps.contains("libQt6Network"));
        QVERIFY(!maps.contains("/imageformats/"));
    }

    // Docks and task switchers find the desktop entry by the window's app id;
    // and the window has one size: its minimum and maximum alike.
    void theWindowNamesItsEntryAndItsSize() {
        const QString log = compositor.log();
        QVERIFY(log.contains(QStringLiteral(".set_app_id(\"cn.shizhu.lanque\")")));
        const QRegularExpression minimum(QStringLiteral("set_min_size\\((\\d+), (\\d+)\\)"));
        const QRegularExpression maximum(QStringLiteral("set_max_size\\((\\d+), (\\d+)\\)"));
        const QRegularExpressionMatch least = minimum.match(log);
        const QRegularExpressionMatch most = maximum.match(log);
        QVERIFY(least.hasMatch() && most.hasMatch());
        QVERIFY(least.captured(1).toInt() > 0);
        QCOMPARE(least.captured(1), most.captured(1));
        QCOMPARE(least.captured(2), most.captured(2));
    }

    void aQqPictureFromTheServiceShows() {
        const QColor magenta(Qt::magenta);
        const QImage before = compositor.screenshot();
        QVERIFY2(!before.isNull(), "the compositor's output cannot be read");
        QVERIFY(test::areaOf(before, magenta).isEmpty());
        const std::optional<AccessibleRef> query =
            find(QStringLiteral("QQ在线查询"), QStringLiteral("查询是否在线"),
                 QStringLiteral("push button"));
        QVERIFY(query && bus.act(*query));
        QRect shown;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         shown = test::areaOf(compositor.screenshot(), magenta);
                         return shown.size() == QSize(40, 20);
                     },
                     20000),
                 qPrintable(QStringLiteral("the picture's area on the output: %1 x %2")
                                .arg(shown.width())
                                .arg(shown.height())));
        QVERIFY(mapsOf(program).contains("libQt6Network"));
    }

    void theChatIsHandedToTheQqClient() {
        const std::optional<AccessibleRef> chat =
            find(QStringLiteral("QQ在线查询"), QStringLiteral("临时聊天"),
                 QStringLiteral("push button"));
        QVERIFY(chat && bus.act(*chat));
        QVERIFY2(QTest::qWaitFor([&] { return !desktop->handed().isEmpty(); }, 30000),
                 "nothing reached the desktop");
        QCOMPARE(desktop->handed(), QStringList{QString::fromLatin1(ChatClient)});
    }

    // Last: all the above printed nothing on standard error but the
    // program's own notice that it runs without the sandbox (as root).
    void standardErrorHoldsOnlyTheProgramsLines() {
        const QList<QByteArray> lines =
            test::linesBesideTheSandboxNotice(program.readAllStandardError());
        QVERIFY2(lines.isEmpty(), lines.join('\n').constData());
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestWayland tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_wayland.moc"
