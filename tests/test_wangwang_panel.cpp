#include "panels/PresenceDetector.h"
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

// One thing done in a presence test: a click with an account typed, or the
// hidden pane reporting a navigation.
struct Step {
    enum Kind { Query, Message, Trade, Msn, Loaded, Failed } kind;
    QString text;       // the account, or the address reached
    NavigationId id{0}; // for a report: which navigation; 0 for the latest
};

struct PresenceCase {
    const char *name;
    QList<Step> steps;
    QString status;
    bool onlineBadge;
};

const QString OnlineImage = QStringLiteral("http://images.test/online.gif");

const QList<PresenceCase> PresenceCases{
    {"start", {}, Ready, false},
    {"initial location ignored", {{Step::Loaded, QStringLiteral("http:///"), 0}}, Ready, false},
    {"query pending", {{Step::Query, QStringLiteral("seller")}}, Checking, false},
    {"offline",
     {{Step::Query, QStringLiteral("seller")}, {Step::Loaded, Offline}},
     SaysOffline,
     false},
    {"offline though the image fails",
     {{Step::Query, QStringLiteral("seller")}, {Step::Failed, Offline}},
     SaysOffline,
     false},
    {"online",
     {{Step::Query, QStringLiteral("seller")}, {Step::Loaded, OnlineImage}},
     SaysOnline,
     true},
    {"offline image in other letter case is another image",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, QStringLiteral("http://images.test/actions/wbtx/wangwang/1/OFFLINE.gif")}},
     SaysOnline,
     true},
    {"a page elsewhere is no answer",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, QStringLiteral("http://login.hotel.test/portal")}},
     SaysFailed,
     false},
    {"a page on the service itself is no answer",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=seller&s=1")}},
     SaysFailed,
     false},
    {"an image host lookalike is no answer",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, QStringLiteral("http://images.test.evil.test/online.gif")}},
     SaysFailed,
     false},
    {"an image that failed on the image host is no answer",
     {{Step::Query, QStringLiteral("seller")}, {Step::Failed, OnlineImage}},
     SaysFailed,
     false},
    {"failed query",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Failed, QStringLiteral("http://wangwang.test:8081/x")}},
     SaysFailed,
     false},
    {"failed after being online",
     {{Step::Query, QStringLiteral("a")},
      {Step::Loaded, OnlineImage},
      {Step::Query, QStringLiteral("b")},
      {Step::Failed, QStringLiteral("http://wangwang.test:8081/")}},
     SaysFailed,
     false},
    {"initial location during a query",
     {{Step::Query, QStringLiteral("seller")}, {Step::Loaded, QStringLiteral("http:///")}},
     Checking,
     false},
    {"message says nothing",
     {{Step::Message, QStringLiteral("seller")}, {Step::Loaded, OnlineImage}},
     Ready,
     false},
    {"trade message says nothing",
     {{Step::Trade, QStringLiteral("seller")}, {Step::Loaded, OnlineImage}},
     Ready,
     false},
    {"msn says nothing",
     {{Step::Msn, QStringLiteral("bob")},
      {Step::Loaded, QStringLiteral("msnim:add?contact=bob"), 1}},
     Ready,
     false},
    {"message after an offline answer",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, Offline},
      {Step::Message, QStringLiteral("seller")},
      {Step::Loaded, OnlineImage}},
     SaysOffline,
     false},
    {"several reports of one query: the last decides",
     {{Step::Query, QStringLiteral("seller")},
      {Step::Loaded, OnlineImage},
      {Step::Loaded, Offline}},
     SaysOffline,
     false},
    {"a new query keeps the badge",
     {{Step::Query, QStringLiteral("a")},
      {Step::Loaded, OnlineImage},
      {Step::Query, QStringLiteral("b")}},
     Checking,
     true},
    {"an older query's answer is not this query's",
     {{Step::Query, QStringLiteral("a")},
      {Step::Query, QStringLiteral("b")},
      {Step::Loaded, Offline, 1}},
     Checking,
     false},
};

} // namespace

class TestWangwangPanel : public QObject {
    Q_OBJECT

    static void perform(WindowFixture &f, const Step &step) {
        const WindowModel &c = f.controls();
        const auto clickWith = [&](QAbstractButton *button) {
            WindowFixture::replaceText(c.cmbTaobao, step.text);
            WindowFixture::click(button);
        };
        switch (step.kind) {
        case Step::Query:
            clickWith(c.cmdTchaxun);
            break;
        case Step::Message:
            clickWith(c.cmdTliao);
            break;
        case Step::Trade:
            clickWith(c.cmdAlichn);
            break;
        case Step::Msn:
            WindowFixture::click(c.cmdOther);
            QTest::keyClicks(c.txtOther, step.text);
            WindowFixture::click(c.cmdMSN);
            WindowFixture::click(c.cmdWangwang);
            break;
        case Step::Loaded:
        case Step::Failed:
            f.hiddenPane().complete(step.id == 0 ? f.hiddenPane().lastId : step.id, step.text,
                                    step.kind == Step::Loaded);
            break;
        }
    }

private Q_SLOTS:
    void presence_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < PresenceCases.size(); ++i)
            QTest::newRow(PresenceCases.at(i).name) << i;
    }
    void presence() {
        QFETCH(int, index);
        const PresenceCase &test = PresenceCases.at(index);
        WindowFixture f;
        QVERIFY(f.shown);
        WindowFixture::click(f.controls().cmdWangwang);
        for (const Step &step : test.steps)
            perform(f, step);
        QCOMPARE(f.controls().lblTStatus->text(), test.status);
        QCOMPARE(f.controls().imgTshow->isVisible(), test.onlineBadge);
        QCOMPARE(f.controls().imgThide->isVisible(), !test.onlineBadge);
    }

    // The rule on its own: the service's answer is where its redirect lands.
    void judgement_data() {
        QTest::addColumn<QString>("reached");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("answer");
        const auto row = [](const char *name, const QString &reached, bool loaded,
                            PresenceAnswer answer) {
            QTest::newRow(name) << reached << loaded << int(answer);
        };
        row("offline image", Offline, true, PresenceAnswer::Offline);
        row("offline image that failed to load", Offline, false, PresenceAnswer::Offline);
        row("offline image with a query", Offline + u'?', true, PresenceAnswer::Online);
        row("another image", OnlineImage, true, PresenceAnswer::Online);
        row("another image that failed", OnlineImage, false, PresenceAnswer::Failed);
        row("image host without a path", QStringLiteral("http://images.test"), true,
            PresenceAnswer::Failed);
        row("image host on another port", QStringLiteral("http://images.test:81/a.gif"), true,
            PresenceAnswer::Failed);
        row("image host over https", QStringLiteral("https://images.test/a.gif"), true,
            PresenceAnswer::Failed);
        row("host that ends like the image host", QStringLiteral("http://ximages.test/a.gif"), true,
            PresenceAnswer::Failed);
        row("the service's own page", QStringLiteral("http://wangwang.test:8081/online.ww"), true,
            PresenceAnswer::Failed);
        row("nothing", QString(), false, PresenceAnswer::Failed);
    }
    void judgement() {
        QFETCH(QString, reached);
        QFETCH(bool, loaded);
        QFETCH(int, answer);
        QCOMPARE(int(judgePresence(reached, loaded, Offline, QStringLiteral("images.test"))),
                 answer);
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
        QTest::newRow("message") << "cmdTliao"
                                 << "张三"
                                 << "http://wangwang.test:8081/msg.ww?v=2&uid=%D5%C5%C8%FD&s=1"
                                 << Ready << QStringList();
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
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdWangwang);
        WindowFixture::type(c.cmbTaobao->lineEdit(), account);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        QCOMPARE(f.hiddenPane().navigations, QStringList{navigated});
        // Only the presence query asks just where the address leads.
        QCOMPARE(f.hiddenPane().located,
                 button == u"cmdTchaxun" ? QStringList{navigated} : QStringList());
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
        QVERIFY(f.shown);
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
        QVERIFY(f.shown);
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
        QVERIFY(f.shown);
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
