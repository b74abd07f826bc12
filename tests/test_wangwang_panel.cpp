#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"

using namespace lanque;
using test::WindowFixture;

namespace {
const QString Offline = QStringLiteral("http://images.test/actions/wbtx/wangwang/1/offline.gif");
const QString Ready = QStringLiteral("准备ing...");
const QString Checking = QStringLiteral("检查ing...");
const QString SaysOffline = QStringLiteral("旺旺不在线...");
const QString SaysOnline = QStringLiteral("旺旺在线...");
const QString SaysFailed = QStringLiteral("查询失败...");
} // namespace

class TestWangwangPanel : public QObject {
    Q_OBJECT

    // Steps: "query ACCOUNT", "message ACCOUNT", "trade ACCOUNT", "msn ACCOUNT" click the
    // button with the account typed; "done ADDRESS" and "failed ADDRESS" complete the
    // hidden pane's latest navigation; "done#N ADDRESS" completes navigation N.
    static void perform(WindowFixture &f, const QString &step) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString argument = step.section(QLatin1Char(' '), 1);
        const WindowModel &c = f.controls();
        const auto clickWith = [&](QAbstractButton *button) {
            WindowFixture::replaceText(c.cmbTaobao, argument);
            WindowFixture::click(button);
        };
        if (verb == u"query")
            clickWith(c.cmdTchaxun);
        else if (verb == u"message")
            clickWith(c.cmdTliao);
        else if (verb == u"trade")
            clickWith(c.cmdAlichn);
        else if (verb == u"msn") {
            WindowFixture::click(c.cmdOther);
            QTest::keyClicks(c.txtOther, argument);
            WindowFixture::click(c.cmdMSN);
            WindowFixture::click(c.cmdWangwang);
        } else if (verb.startsWith(u"done") || verb.startsWith(u"failed")) {
            const bool loaded = verb.startsWith(u"done");
            const qsizetype hash = verb.indexOf(u'#');
            const NavigationId id =
                hash < 0 ? f.hiddenPane().lastId : verb.mid(hash + 1).toULongLong();
            f.hiddenPane().complete(id, argument, loaded);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

private Q_SLOTS:
    void presence_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("onlineBadge");

        const auto row = [](const char *name, QStringList steps, const QString &status,
                            bool online) { QTest::newRow(name) << steps << status << online; };
        row("start", {}, Ready, false);
        row("initial location ignored", {QStringLiteral("done#0 http:///")}, Ready, false);
        row("query pending", {QStringLiteral("query seller")}, Checking, false);
        row("offline", {QStringLiteral("query seller"), QStringLiteral("done ") + Offline},
            SaysOffline, false);
        row("offline though the image fails",
            {QStringLiteral("query seller"), QStringLiteral("failed ") + Offline}, SaysOffline,
            false);
        row("online",
            {QStringLiteral("query seller"), QStringLiteral("done http://images.test/on.gif")},
            SaysOnline, true);
        row("other letter case is online",
            {QStringLiteral("query seller"), QStringLiteral("done ") + Offline.toUpper()},
            SaysOnline, true);
        row("failed query",
            {QStringLiteral("query seller"), QStringLiteral("failed http://wangwang.test:8081/x")},
            SaysFailed, false);
        row("failed after being online",
            {QStringLiteral("query a"), QStringLiteral("done http://x.test/on.gif"),
             QStringLiteral("query b"), QStringLiteral("failed http://x.test/")},
            SaysFailed, false);
        row("initial location during a query",
            {QStringLiteral("query seller"), QStringLiteral("done http:///")}, Checking, false);
        row("message says nothing",
            {QStringLiteral("message seller"), QStringLiteral("done http://x.test/")}, Ready,
            false);
        row("trade message says nothing",
            {QStringLiteral("trade seller"), QStringLiteral("done http://x.test/")}, Ready, false);
        row("msn says nothing",
            {QStringLiteral("msn bob"), QStringLiteral("done#1 msnim:add?contact=bob")}, Ready,
            false);
        row("message after an offline answer",
            {QStringLiteral("query seller"), QStringLiteral("done ") + Offline,
             QStringLiteral("message seller"), QStringLiteral("done http://x.test/msg")},
            SaysOffline, false);
        row("frames of one query: the last decides",
            {QStringLiteral("query seller"), QStringLiteral("done http://x.test/frame"),
             QStringLiteral("done ") + Offline},
            SaysOffline, false);
        row("a new query keeps the badge",
            {QStringLiteral("query a"), QStringLiteral("done http://x.test/on.gif"),
             QStringLiteral("query b")},
            Checking, true);
        row("an older query's answer is not this query's",
            {QStringLiteral("query a"), QStringLiteral("query b"),
             QStringLiteral("done#1 ") + Offline},
            Checking, false);
    }
    void presence() {
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        QFETCH(bool, onlineBadge);
        WindowFixture f;
        WindowFixture::click(f.controls().cmdWangwang);
        for (const QString &step : steps)
            perform(f, step);
        QCOMPARE(f.controls().lblTStatus->text(), status);
        QCOMPARE(f.controls().imgTshow->isVisible(), onlineBadge);
        QCOMPARE(f.controls().imgThide->isVisible(), !onlineBadge);
    }

    void actions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("navigated");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("query") << "cmdTchaxun"
                               << "a b&c"
                               << "http://wangwang.test:8081/online.ww?v=2&uid=a%20b%26c&s=1"
                               << Checking << QStringList{QStringLiteral("a b&c")};
        QTest::newRow("message")
            << "cmdTliao"
            << "张三"
            << "http://wangwang.test:8081/msg.ww?v=2&uid=%E5%BC%A0%E4%B8%89&s=1" << Ready
            << QStringList();
        QTest::newRow("trade message")
            << "cmdAlichn"
            << " x "
            << "http://trade.test/msg.aw?v=2&amp;uid=%20x%20&amp;site=cnalichn&amp;s=1" << Ready
            << QStringList();
    }
    void actions() {
        QFETCH(QString, button);
        QFETCH(QString, account);
        QFETCH(QString, navigated);
        QFETCH(QString, status);
        QFETCH(QStringList, list);
        WindowFixture f;
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdWangwang);
        WindowFixture::type(c.cmbTaobao->lineEdit(), account);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        QCOMPARE(f.hiddenPane().navigations, QStringList{navigated});
        QCOMPARE(c.lblTStatus->text(), status);
        QCOMPARE(WindowFixture::items(c.cmbTaobao), list);
        QCOMPARE(c.cmbTaobao->currentText(), account);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        QCOMPARE(f.visiblePane().navigations.size(), 1);
    }

    void emptyAccountIsRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("query") << "cmdTchaxun";
        QTest::newRow("message") << "cmdTliao";
        QTest::newRow("trade message") << "cmdAlichn";
    }
    void emptyAccountIsRefused() {
        QFETCH(QString, button);
        WindowFixture f;
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdWangwang);
        // Enabled at start although empty: no change has run yet.
        auto *clicked = f.window.findChild<QAbstractButton *>(button);
        QVERIFY(clicked->isEnabled());
        WindowFixture::click(clicked);
        QCOMPARE(f.infoPrompts(), QStringList{QStringLiteral("请输入旺旺帐号!")});
        QCOMPARE(f.platform.infoBoxes.shown.first().title, QStringLiteral("蓝鹊在线查询器"));
        QCOMPARE(QApplication::focusWidget(), c.cmbTaobao);
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        QCOMPARE(c.lblTStatus->text(), Ready);
    }

    void buttonsFollowTheText() {
        WindowFixture f;
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdWangwang);
        QTest::keyClicks(c.cmbTaobao->lineEdit(), QStringLiteral("x"));
        QVERIFY(c.cmdTchaxun->isEnabled() && c.cmdTliao->isEnabled() && c.cmdAlichn->isEnabled());
        QTest::keyClick(c.cmbTaobao->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!c.cmdTchaxun->isEnabled() && !c.cmdTliao->isEnabled() &&
                !c.cmdAlichn->isEnabled());
    }

    void queryingTwiceListsTwice() {
        WindowFixture f;
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdWangwang);
        QTest::keyClicks(c.cmbTaobao->lineEdit(), QStringLiteral("a b"));
        WindowFixture::click(c.cmdTchaxun);
        WindowFixture::click(c.cmdTchaxun);
        QCOMPARE(WindowFixture::items(c.cmbTaobao), QStringList(2, QStringLiteral("a b")));
        QCOMPARE(f.hiddenPane().navigations.size(), 2);
    }
};

#include "test_wangwang_panel.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestWangwangPanel>(argc, argv);
}
