// Reads the real program's window the way a screen reader does: over the
// desktop's accessibility bus (AT-SPI), from another process, under an X
// server and session bus of the test's own.
#include "tests/support/AccessibilityBus.h"
#include "tests/support/StandardError.h"
#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QMultiHash>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using Ref = lanque::test::AccessibleRef;
using Node = lanque::test::AccessibleNode;

quint16 closedLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when the probe goes
}

// An X server, the buses and the program, started in that order.
struct Desktop : lanque::test::AccessibilityBus {
    QString start() {
        if (const QString problem = xServer.start(); !problem.isEmpty())
            return problem;
        if (const QString problem = AccessibilityBus::start(); !problem.isEmpty())
            return problem;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // The program keeps its built-in public hosts: the user's proxy, which
        // presence questions and the engine's gate both go through, is a
        // closed loopback port, so a query fails at once, no host name is
        // looked up and nothing leaves the machine.
        environment.insert(QStringLiteral("http_proxy"),
                           QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort()));
        environment.insert(QStringLiteral("https_proxy"),
                           QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort()));
        // A desktop session has a runtime directory; without one Qt says so.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"), {});
        return program.waitForStarted() ? QString() : QStringLiteral("the program did not start");
    }
    ~Desktop() {
        program.terminate();
        program.waitForFinished(3000);
    }
    std::optional<Ref> application() {
        return AccessibilityBus::application(QStringLiteral("蓝鹊在线聊天工具"));
    }

    lanque::test::XServer xServer;
    QTemporaryDir runtimeDir;
    QProcess program;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    Desktop desktop;
    QList<Node> nodes;

    std::optional<Ref> application;

    bool has(const QString &name, const QString &role) const {
        return find(name, role).has_value();
    }
    std::optional<Ref> find(const QString &name, const QString &role, int skip = 0) const {
        for (const Node &node : nodes) {
            if (node.name == name && node.role == role && skip-- == 0)
                return node.ref;
        }
        return std::nullopt;
    }
    // Shows the QQ panel through the bus and finds its 查询是否在线 (the
    // Wangwang panel has one too, earlier in the tree).
    std::optional<Ref> qqPanelQuery() {
        nodes = desktop.walk(*application);
        const std::optional<Ref> qqTab =
            find(QStringLiteral("QQ工具"), QStringLiteral("push button"));
        if (!qqTab || !desktop.act(*qqTab))
            return std::nullopt;
        nodes = desktop.walk(*application);
        std::optional<Ref> query;
        bool inQqPanel = false;
        for (const Node &node : nodes) {
            inQqPanel = inQqPanel || node.name == u"QQ在线查询";
            if (inQqPanel && node.name == u"查询是否在线")
                query = node.ref;
        }
        return query;
    }
    // Waits until an object of that name and role is on the bus.
    std::optional<Ref> appears(const QString &name, const QString &role) {
        std::optional<Ref> found;
        (void)QTest::qWaitFor(
            [&] {
                nodes = desktop.walk(*application);
                found = find(name, role);
                return found.has_value();
            },
            10000);
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        if (const QString problem = desktop.start(); !problem.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no accessibility bus: ") + problem));
        application = desktop.application();
        QVERIFY2(application, "the program never appeared on the accessibility bus");
        nodes = desktop.walk(*application);
    }

    void everyControlHasItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        const auto row = [](const QString &name, const char *role) {
            QTest::newRow(qPrintable(name + QStringLiteral(" / ") + QString::fromLatin1(role)))
                << name << QString::fromLatin1(role);
        };
        row(QStringLiteral("蓝鹊在线聊天工具"), "frame");
        row(QStringLiteral("石竹站点"), "push button");
        row(QStringLiteral("QQ工具"), "push button");
        row(QStringLiteral("旺旺工具"), "push button");
        row(QStringLiteral("其他工具"), "push button");
        row(QStringLiteral("石竹建站"), "label");
        row(QStringLiteral("网址导航"), "label");
        row(QStringLiteral("蓝鹊在线聊天工具"), "label");
        row(QStringLiteral("集QQ、MSN、SKYPE、雅虎和淘宝于一体在线聊天工具"), "label");
        row(QStringLiteral("QQ在线查询"), "panel");
        row(QStringLiteral("请输入查询的QQ帐号或QQ群号:"), "label");
        row(QStringLiteral("请输入查询的QQ帐号或QQ群号"), "combo box");
        // Its editor, which has the focus at start, is named as the box is.
        row(QStringLiteral("请输入查询的QQ帐号或QQ群号"), "text");
        row(QStringLiteral("查询是否在线"), "push button");
        row(QStringLiteral("临时聊天"), "push button");
        row(QStringLiteral("立即加入Q群"), "push button");
        row(QStringLiteral("QQ在线状态"), "filler");
        row(QStringLiteral("蓝鹊在线聊天工具"), "graphic");
        row(QStringLiteral("旺旺在线查询"), "panel");
        row(QStringLiteral("请输入查询的旺旺号"), "combo box");
        row(QStringLiteral("请输入查询的旺旺号"), "text");
        row(QStringLiteral("发送旺旺信息"), "push button");
        row(QStringLiteral("发送贸易通信息"), "push button");
        row(QStringLiteral("状态"), "panel");
        row(QStringLiteral("给我留言"), "graphic");
        row(QStringLiteral("和我联系"), "graphic");
        row(QStringLiteral("准备ing..."), "label");
        row(QStringLiteral("旺旺后台查询"), "filler");
        row(QStringLiteral("其他在线工具"), "panel");
        row(QStringLiteral("请输入其他帐号"), "text");
        row(QStringLiteral("操作栏"), "panel");
        row(QStringLiteral("点这里和我MSN 聊天"), "push button");
        row(QStringLiteral("点这里和我Yahoo 聊天"), "push button");
        row(QStringLiteral("和Tom-Skype 语聊"), "push button");
        row(QStringLiteral("例如：xq301"), "label");
    }
    void everyControlHasItsName() {
        QFETCH(QString, name);
        QFETCH(QString, role);
        if (!has(name, role)) {
            QStringList seen;
            for (const Node &node : nodes)
                seen.append(node.name + QStringLiteral(" / ") + node.role);
            QFAIL(qPrintable(QStringLiteral("not found; the tree holds: ") +
                             seen.join(QStringLiteral("; "))));
        }
    }

    // Driven through the bus alone, as a screen reader user would: the message
    // box is readable, and the status text is read as it changes.
    void messagesAndStatusAreRead() {
        const std::optional<Ref> wangwangTab =
            find(QStringLiteral("旺旺工具"), QStringLiteral("push button"));
        QVERIFY(wangwangTab && desktop.act(*wangwangTab));
        // The second 查询是否在线 is the Wangwang panel's (the QQ panel's comes first in the tree).
        std::optional<Ref> query =
            find(QStringLiteral("查询是否在线"), QStringLiteral("push button"));
        for (const Node &node : nodes) {
            if (node.name == u"查询是否在线")
                query = node.ref; // keep the one inside 旺旺在线查询, walked before QQ在线查询
            if (node.name == u"QQ在线查询")
                break;
        }
        QVERIFY(query && desktop.act(*query));
        const std::optional<Ref> message =
            appears(QStringLiteral("请输入旺旺帐号!"), QStringLiteral("label"));
        QVERIFY2(message, "the message box is not on the bus");
        // In the window's language, as every text of the toolkit's own.
        const std::optional<Ref> ok = find(QStringLiteral("确定"), QStringLiteral("push button"));
        QVERIFY(ok && desktop.act(*ok));

        nodes = desktop.walk(*application);
        const std::optional<Ref> combo =
            find(QStringLiteral("请输入查询的旺旺号"), QStringLiteral("combo box"));
        QVERIFY(combo);
        std::optional<Ref> typing;
        for (const Ref &child : desktop.children(*combo)) {
            if (desktop.role(child) == u"text")
                typing = child;
        }
        QVERIFY(typing && desktop.setText(*typing, QStringLiteral("seller")));
        const std::optional<Ref> status =
            find(QStringLiteral("准备ing..."), QStringLiteral("label"));
        QVERIFY(status);
        QVERIFY(desktop.act(*query));
        // Every request goes to a closed port: the only answer is a failure.
        QTRY_COMPARE_WITH_TIMEOUT(desktop.name(*status), QStringLiteral("查询失败..."), 20000);
    }

    // The numbers queried before are in the combo's list, on the bus: a
    // screen reader can hear them and pick one.
    void theHistoryListIsReadAndPicked() {
        const std::optional<Ref> query = qqPanelQuery();
        const std::optional<Ref> combo =
            find(QStringLiteral("请输入查询的QQ帐号或QQ群号"), QStringLiteral("combo box"));
        QVERIFY(query && combo);
        std::optional<Ref> list;
        std::optional<Ref> typing;
        for (const Ref &child : desktop.children(*combo)) {
            if (desktop.role(child) == u"list")
                list = child;
            if (desktop.role(child) == u"text")
                typing = child;
        }
        QVERIFY2(list, "the combo box offers no list");
        QVERIFY(typing);
        // A button pressed through the bus clicks a moment later: one at a time.
        for (int queried = 1; queried <= 2; ++queried) {
            QVERIFY(desktop.act(*query));
            QTRY_COMPARE_WITH_TIMEOUT(desktop.children(*list).size(), queried, 10000);
        }
        QStringList entries;
        for (const Ref &item : desktop.children(*list)) {
            QCOMPARE(desktop.role(item), QStringLiteral("list item"));
            entries.append(desktop.name(item));
        }
        QCOMPARE(entries, QStringList(2, QStringLiteral("123456789")));

        // Something else typed, then an entry picked from the list.
        QVERIFY(desktop.setText(*typing, QStringLiteral("5")));
        QTRY_COMPARE_WITH_TIMEOUT(desktop.text(*typing), QStringLiteral("5"), 10000);
        const Ref first = desktop.children(*list).first();
        QVERIFY(desktop.act(first)); // its one action picks it
        QTRY_COMPARE_WITH_TIMEOUT(desktop.text(*typing), QStringLiteral("123456789"), 10000);
    }

    // Normal use prints nothing on standard error but the program's own
    // notice that it runs without the sandbox (as root).
    void standardErrorStaysQuiet() {
        const std::optional<Ref> query = qqPanelQuery();
        QVERIFY(query && desktop.act(*query));
        QVERIFY(appears(QStringLiteral("无法连接QQ服务"), QStringLiteral("label")));
        const QList<QByteArray> lines =
            lanque::test::linesBesideTheSandboxNotice(desktop.program.readAllStandardError());
        QVERIFY2(lines.isEmpty(), lines.join('\n').constData());
    }
};

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestAccessibility tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_accessibility.moc"
