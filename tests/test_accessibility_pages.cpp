// After a session's chats, the accessibility bus shows what the window shows:
// no page the pane no longer shows claims the focus, or claims to be on the
// screen where it is not. The real program, under an X server and buses of
// the test's own, its services standing in behind the user's proxy; Tab is
// pressed as a person presses it.
#include "tests/support/AccessibilityBus.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pixels.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lanque;
using test::AccessibleNode;
using test::AccessibleRef;

namespace {

constexpr int Focused = 12;
constexpr int Showing = 25;
constexpr int TabStops = 14;
const QString Title = QStringLiteral("蓝鹊在线聊天工具");

bool run(const QStringList &command) {
    QProcess process;
    process.start(command.first(), command.mid(1));
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

} // namespace

class TestAccessibilityPages : public QObject {
    Q_OBJECT

    test::XServer xServer;
    test::AccessibilityBus bus;
    std::unique_ptr<test::RecordingDesktop> desktop;
    QTemporaryDir runtimeDir;
    // The QQ services behind the user's proxy: a chat page, a chat that goes
    // to the client, a presence picture, a page that hangs once it is shown.
    test::LoopbackServer world{[](const QByteArray &target) {
        if (target.contains("/pa?"))
            return test::LoopbackServer::image(test::solidPng(77, 22, Qt::green));
        if (target.contains("Uin=55555&"))
            return test::LoopbackServer::page("<p>chat page</p><a href='#'>a link</a>");
        if (target.contains("Uin=22223&"))
            return test::LoopbackServer::page(
                "<p>hung</p><script>onload = () => setTimeout(() => { while (true) {} }, "
                "100)</script>");
        if (target.contains("/msgrd?"))
            return test::LoopbackServer::redirect("tencent://message/?uin=1&Menu=yes");
        return test::LoopbackServer::page("<p>not here</p>", 404);
    }};
    QProcess program;
    std::optional<AccessibleRef> application;
    QRect window;

    std::optional<AccessibleRef> find(const QString &name, const QString &role) {
        for (const AccessibleNode &node : bus.walk(*application)) {
            if (node.name == name && node.role == role)
                return node.ref;
        }
        return std::nullopt;
    }
    bool typeNumber(const QString &number) {
        const std::optional<AccessibleRef> box =
            find(QStringLiteral("请输入查询的QQ帐号或QQ群号"), QStringLiteral("combo box"));
        if (!box)
            return false;
        for (const AccessibleRef &child : bus.children(*box)) {
            if (bus.role(child) == u"text")
                return bus.setText(child, number);
        }
        return false;
    }
    QStringList claimingTheFocus() {
        QStringList claiming;
        for (const AccessibleNode &node : bus.walk(*application)) {
            if (bus.claims(node.ref, Focused))
                claiming.append(node.role + u':' + node.name);
        }
        return claiming;
    }
    // Presses the QQ panel's `button` (the Wangwang panel has a 查询是否在线
    // too, earlier in the tree).
    // Whether what the QQ pane shows is of `role`: the page's view (a
    // filler), or a picture or a still (a label).
    bool paneShows(const QString &role) {
        for (const AccessibleNode &node : bus.walk(*application)) {
            if (node.name == u"QQ在线状态" && node.role == u"filler") {
                QStringList showing;
                for (const AccessibleRef &child : bus.children(node.ref)) {
                    if (bus.claims(child, Showing))
                        showing.append(bus.role(child));
                }
                return showing == QStringList{role};
            }
        }
        return false;
    }
    bool press(const QString &button) {
        bool inQqPanel = false;
        for (const AccessibleNode &node : bus.walk(*application)) {
            inQqPanel = inQqPanel || node.name == u"QQ在线查询";
            if (inQqPanel && node.name == button && node.role == u"push button")
                return bus.act(node.ref);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char *tool : {"xdotool", "Xvfb"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        }
        if (const QString problem = xServer.start(); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        if (const QString problem = bus.start(); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        desktop = std::make_unique<test::RecordingDesktop>(QStringList{QStringLiteral("tencent")});
        QProcessEnvironment environment =
            test::programBehindProxy(QStringLiteral("xcb"), world.url(QString()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        QVERIFY(program.waitForStarted());
        application = bus.application(Title);
        QVERIFY2(application, "the program never appeared on the accessibility bus");
        QVERIFY(find(Title, QStringLiteral("frame")));
    }
    void cleanupTestCase() {
        program.terminate();
        program.waitForFinished(5000);
    }

    // A chat page on show, a chat handed to the client, a presence picture,
    // then a page that hangs once it is shown.
    void aSessionOfChats() {
        QVERIFY(typeNumber(QStringLiteral("55555")) && press(QStringLiteral("临时聊天")));
        QVERIFY(QTest::qWaitFor([&] { return paneShows(QStringLiteral("filler")); }, 20000));
        QVERIFY(typeNumber(QStringLiteral("12345")) && press(QStringLiteral("临时聊天")));
        QVERIFY(QTest::qWaitFor([&] { return !desktop->handed().isEmpty(); }, 20000));
        QVERIFY(press(QStringLiteral("查询是否在线")));
        QVERIFY(QTest::qWaitFor([&] { return paneShows(QStringLiteral("label")); }, 20000));
        QVERIFY(typeNumber(QStringLiteral("22223")) && press(QStringLiteral("临时聊天")));
        QVERIFY(QTest::qWaitFor([&] { return paneShows(QStringLiteral("filler")); }, 20000));
        // Shown, and stuck once its script runs.
        QVERIFY(QTest::qWaitFor([&] { return world.due.size() >= 4; }, 20000));
    }

    // At each Tab stop only the control that has the focus says so, and
    // whatever says it is showing has a place in the window (the banner runs
    // past its right edge, cut off there).
    void onlyTheFocusedControlClaimsTheFocus() {
        // Where the window is now: it was centred once shown.
        window = bus.extents(*find(Title, QStringLiteral("frame")));
        // The keyboard's focus to the window, as a window manager gives it.
        QVERIFY(run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--name"),
                     Title, QStringLiteral("windowfocus"), QStringLiteral("--sync")}));
        QStringList lastStop;
        for (int stop = 0; stop < TabStops; ++stop) {
            QVERIFY(run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Tab")}));
            // The focus has moved on once a control other than the last one says so.
            QStringList claiming;
            (void)QTest::qWaitFor(
                [&] {
                    claiming = claimingTheFocus();
                    return !claiming.isEmpty() && claiming != lastStop;
                },
                5000);
            QVERIFY2(claiming.size() == 1,
                     qPrintable(QStringLiteral("stop %1: %2").arg(stop).arg(claiming.join(u", "))));
            lastStop = claiming;
            for (const AccessibleNode &node : bus.walk(*application)) {

                if (bus.claims(node.ref, Showing) && node.role != u"application") {
                    const QRect at = bus.extents(node.ref);
                    QVERIFY2(!at.isEmpty() && window.intersects(at),
                             qPrintable(
                                 QStringLiteral(
                                     "window %8,%9 %10x%11; stop %1: %2 %3 claims to show at %4,%5 "
                                     "%6x%7")
                                     .arg(stop)
                                     .arg(node.role, node.name)
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(at.width())
                                     .arg(at.height())
                                     .arg(window.x())
                                     .arg(window.y())
                                     .arg(window.width())
                                     .arg(window.height())));
                }
            }
        }
    }
};

#include "test_accessibility_pages.moc"

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestAccessibilityPages tests;
    return QTest::qExec(&tests, argc, argv);
}
