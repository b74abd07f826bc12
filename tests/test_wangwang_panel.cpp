#include "rules/PresenceRule.h"
#include "tests/support/PanelFixture.h"

using namespace lanque;
using test::PanelFixture;

namespace {
// The one address that means offline. It is matched as a whole and by letter case: the row ending
// in OFFLINE.gif expects online.
const QString Offline = QStringLiteral("http://images.test/actions/wbtx/wangwang/1/offline.gif");
// The label's text before any query. Message, trade and MSN clicks leave it in place, so rows
// without a query expect it unless the engine stops.
const QString Ready = QStringLiteral("准备ing...");
const QString Checking = QStringLiteral("检查ing...");
const QString SaysOffline = QStringLiteral("旺旺不在线...");
const QString SaysOnline = QStringLiteral("旺旺在线...");
const QString SaysFailed = QStringLiteral("查询失败...");

// Stands for any picture on the image host other than Offline. It also serves as a pane report
// after a message, where it must not turn the badge on.
const QString OnlineImage = QStringLiteral("http://images.test/online.gif");

using test::FakeAsker;
using Outcome = Ended;

// One thing done in a presence test: a click with an account typed, the
// presence service's answer, or the hidden pane reporting a navigation.
struct Step {
    enum Kind { Query, Message, Trade, Msn, Answer, PaneReport } kind;
    QString text;               // the account, or the address the pane reached
    ServiceReply answer{};      // for an answer
    QuestionId id{0};           // for an answer: which question; 0 for the latest
    Ended ended{Ended::Loaded}; // for a pane report
};

Step answer(const ServiceReply &reply, QuestionId id = 0) {
    return {Step::Answer, {}, reply, id};
}

// Status and badge are compared only after the last step. A state in between, such as Checking,
// needs a row that stops there.
struct PresenceCase {
    const char *name;
    QList<Step> steps;
    QString status;
    bool onlineBadge;
};

// Has to stay above PresenceCases, which copies it: objects at namespace scope in one source file
// are initialised in the order they are defined.
const Step QuerySeller{Step::Query, QStringLiteral("seller")};

const QList<PresenceCase> PresenceCases{
    {"start", {}, Ready, false},
    {"the pane's start says nothing",
     {{Step::PaneReport, QStringLiteral("http:///")}},
     Ready,
     false},
    {"query pending", {QuerySeller}, Checking, false},
    {"offline", {QuerySeller, answer(FakeAsker::answeredWith(Offline))}, SaysOffline, false},
    {"offline though the image fails",
     {QuerySeller, answer(FakeAsker::failed(Offline))},
     SaysOffline,
     false},
    {"offline though the image host answers with an error",
     {QuerySeller, answer(FakeAsker::answeredWith(Offline, 404, QStringLiteral("text/html")))},
     SaysOffline,
     false},
    {"online", {QuerySeller, answer(FakeAsker::answeredWith(OnlineImage))}, SaysOnline, true},
    {"offline image in other letter case is another image",
     {QuerySeller, answer(FakeAsker::answeredWith(
                       QStringLiteral("http://images.test/actions/wbtx/wangwang/1/OFFLINE.gif")))},
     SaysOnline,
     true},
    {"an http error on the image host is no answer",
     {QuerySeller, answer(FakeAsker::answeredWith(OnlineImage, 404, QStringLiteral("text/html"),
                                                  "<p>not found</p>"))},
     SaysFailed,
     false},
    {"a page on the image host is no answer",
     {QuerySeller, answer(FakeAsker::answeredWith(OnlineImage, 200, QStringLiteral("text/html")))},
     SaysFailed,
     false},
    {"a login page elsewhere is no answer",
     {QuerySeller, answer(FakeAsker::answeredWith(QStringLiteral("http://login.hotel.test/portal"),
                                                  200, QStringLiteral("text/html")))},
     SaysFailed,
     false},
    {"a picture on the service itself is no answer",
     {QuerySeller, answer(FakeAsker::answeredWith(
                       QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=seller&s=1")))},
     SaysFailed,
     false},
    {"an image host lookalike is no answer",
     {QuerySeller,
      answer(FakeAsker::answeredWith(QStringLiteral("http://images.test.evil.test/online.gif")))},
     SaysFailed,
     false},
    {"a refused redirect is no answer",
     {QuerySeller,
      answer(FakeAsker::failed(QStringLiteral("callto://premiumline"), Outcome::Refused))},
     SaysFailed,
     false},
    {"no answer in time",
     {QuerySeller,
      answer(FakeAsker::failed(QStringLiteral("http://wangwang.test:8081/x"), Outcome::TimedOut))},
     SaysFailed,
     false},
    {"failed after being online",
     {{Step::Query, QStringLiteral("a")},
      answer(FakeAsker::answeredWith(OnlineImage)),
      {Step::Query, QStringLiteral("b")},
      answer(FakeAsker::failed(QStringLiteral("http://wangwang.test:8081/")))},
     SaysFailed,
     false},
    {"message says nothing",
     {{Step::Message, QStringLiteral("seller")}, {Step::PaneReport, OnlineImage}},
     Ready,
     false},
    {"trade message says nothing",
     {{Step::Trade, QStringLiteral("seller")}, {Step::PaneReport, OnlineImage}},
     Ready,
     false},
    {"a stopped engine is said",
     {{Step::Message, QStringLiteral("seller")},
      {Step::PaneReport, QString(), {}, 0, Ended::EngineStopped}},
     test::EngineStoppedText,
     false},
    {"a presence answer after a stopped engine",
     {{Step::Message, QStringLiteral("seller")},
      {Step::PaneReport, QString(), {}, 0, Ended::EngineStopped},
      QuerySeller,
      answer(FakeAsker::answeredWith(OnlineImage))},
     SaysOnline,
     true},
    {"msn says nothing",
     {{Step::Msn, QStringLiteral("bob")},
      {Step::PaneReport, QStringLiteral("msnim:add?contact=bob")}},
     Ready,
     false},
    {"a message does not cut the query short",
     {QuerySeller,
      {Step::Message, QStringLiteral("seller")},
      answer(FakeAsker::answeredWith(Offline))},
     SaysOffline,
     false},
    {"message after an offline answer",
     {QuerySeller,
      answer(FakeAsker::answeredWith(Offline)),
      {Step::Message, QStringLiteral("seller")},
      {Step::PaneReport, OnlineImage}},
     SaysOffline,
     false},
    {"a new query keeps the badge",
     {{Step::Query, QStringLiteral("a")},
      answer(FakeAsker::answeredWith(OnlineImage)),
      {Step::Query, QStringLiteral("b")}},
     Checking,
     true},
    {"an older query's answer is not this query's",
     {{Step::Query, QStringLiteral("a")},
      {Step::Query, QStringLiteral("b")},
      answer(FakeAsker::answeredWith(Offline), 1)},
     Checking,
     false},
};

} // namespace

class TestWangwangPanel : public QObject {
    Q_OBJECT

    static FakeAsker &wangwangAsker(PanelFixture &f) { return *f.platform.askers.at(1); }

    static void perform(PanelFixture &f, const Step &step) {
        const WindowModel &c = f.controls();
        const auto clickWith = [&](QAbstractButton *button) {
            PanelFixture::replaceText(c.cmbTaobao, step.text);
            PanelFixture::click(button);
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
            PanelFixture::click(c.cmdOther);
            QTest::keyClicks(c.txtOther, step.text);
            PanelFixture::click(c.cmdMSN);
            PanelFixture::click(c.cmdWangwang);
            break;
        case Step::Answer: {
            FakeAsker &asker = wangwangAsker(f);
            asker.answer(step.id == 0 ? asker.lastId : step.id, step.answer);
            break;
        }
        case Step::PaneReport:
            f.hiddenPane().complete(f.hiddenPane().lastId, step.text, step.ended);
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
        PanelFixture f;
        QVERIFY(f.shown);
        PanelFixture::click(f.controls().cmdWangwang);
        for (const Step &step : test.steps)
            perform(f, step);
        QCOMPARE(f.controls().lblTStatus->text(), test.status);
        QCOMPARE(f.controls().imgTshow->isVisible(), test.onlineBadge);
        QCOMPARE(f.controls().imgThide->isVisible(), !test.onlineBadge);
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
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        PanelFixture::click(c.cmdWangwang);
        PanelFixture::type(c.cmbTaobao->lineEdit(), account);
        PanelFixture::click(f.window.findChild<QAbstractButton *>(button));
        // Messages may lead to the Wangwang client only.
        if (button != u"cmdTchaxun")
            QCOMPARE(f.hiddenPane().leads.last(),
                     (QStringList{QStringLiteral("aliim"), QStringLiteral("wangwang")}));
        // Presence is asked without a page; messages load in the hidden pane.
        const bool query = button == u"cmdTchaxun";
        QCOMPARE(wangwangAsker(f).asked, query ? QStringList{navigated} : QStringList());
        QCOMPARE(f.hiddenPane().navigations, query ? QStringList() : QStringList{navigated});
        QCOMPARE(c.lblTStatus->text(), status);
        QCOMPARE(PanelFixture::items(c.cmbTaobao), list);
        QCOMPARE(c.cmbTaobao->currentText(), account);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        QVERIFY(f.visiblePane().navigations.isEmpty());
    }

    void emptyAccountIsRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("query") << "cmdTchaxun";
        QTest::newRow("message") << "cmdTliao";
        QTest::newRow("trade message") << "cmdAlichn";
    }
    void emptyAccountIsRefused() {
        QFETCH(QString, button);
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        PanelFixture::click(c.cmdWangwang);
        // Enabled at start although empty: no change has run yet.
        auto *clicked = f.window.findChild<QAbstractButton *>(button);
        QVERIFY(clicked->isEnabled());
        PanelFixture::click(clicked);
        QCOMPARE(f.infoPrompts(), QStringList{QStringLiteral("请输入旺旺帐号!")});
        QCOMPARE(f.platform.infoBoxes.shown.first().title, QStringLiteral("蓝鹊在线查询器"));
        QCOMPARE(QApplication::focusWidget(), c.cmbTaobao);
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        QVERIFY(wangwangAsker(f).asked.isEmpty());
        QCOMPARE(c.lblTStatus->text(), Ready);
    }

    void buttonsFollowTheText() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        PanelFixture::click(c.cmdWangwang);
        QTest::keyClicks(c.cmbTaobao->lineEdit(), QStringLiteral("x"));
        QVERIFY(c.cmdTchaxun->isEnabled() && c.cmdTliao->isEnabled() && c.cmdAlichn->isEnabled());
        QTest::keyClick(c.cmbTaobao->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!c.cmdTchaxun->isEnabled() && !c.cmdTliao->isEnabled() &&
                !c.cmdAlichn->isEnabled());
    }

    void queryingTwiceListsTwice() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        PanelFixture::click(c.cmdWangwang);
        QTest::keyClicks(c.cmbTaobao->lineEdit(), QStringLiteral("a b"));
        PanelFixture::click(c.cmdTchaxun);
        PanelFixture::click(c.cmdTchaxun);
        QCOMPARE(PanelFixture::items(c.cmbTaobao), QStringList(2, QStringLiteral("a b")));
        QCOMPARE(wangwangAsker(f).asked.size(), 2);
    }
};

#include "test_wangwang_panel.moc"

int main(int argc, char *argv[]) {
    return lanque::test::runPanels<TestWangwangPanel>(argc, argv);
}
