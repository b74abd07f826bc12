// 上线提醒 on a bare model of the window's controls, with fake questions, a
// clock of the test's and a recording notifier: when the link is offered,
// what a watch asks and when, what it leaves alone, and how it ends.
#include "addresses/ServiceAddresses.h"
#include "panels/OnlineReminder.h"
#include "tests/support/PanelFixture.h"

using namespace lanque;
using namespace std::chrono_literals;
using test::FakeAsker;
using test::PanelFixture;

namespace {

const EndpointSettings Settings = test::testSettings();
const ServiceReply Offline =
    FakeAsker::answeredWith(ServiceAddresses(Settings).WangwangOfflineImageAddress());
const ServiceReply Online =
    FakeAsker::answeredWith(QStringLiteral("http://images.test/online.gif"));
const ServiceReply Failure = FakeAsker::answeredWith(
    QStringLiteral("http://wangwang.test:8081/online.ww"), 500, QStringLiteral("text/html"), "x");

const QString RemindTip = QStringLiteral("每分钟再查询一次该旺旺帐号，上线时发出桌面通知提醒您");
QString remindingTip(const QString &account) {
    return QStringLiteral("正在等待%1上线（每分钟查询一次），上线时提醒您；点击取消提醒")
        .arg(account);
}

struct Reminder : PanelFixture {
    QLabel *link() const { return model.lblTRemind; }
    bool linkShown() const { return link()->isVisibleTo(&window); }
    FakeAsker &panelsAsker() { return *platform.askers.at(1); }
    // The person's query of `account`, answered with `reply` unless none.
    void query(const QString &account, const std::optional<ServiceReply> &reply) {
        replaceText(model.cmbTaobao, account);
        click(model.cmdTchaxun);
        if (reply)
            panelsAsker().answer(panelsAsker().lastId, *reply);
    }
    // The watch's round comes, and is answered with `reply`.
    void round(const ServiceReply &reply) {
        platform.clock->fire();
        FakeAsker &watch = *platform.askers.last();
        watch.answer(watch.lastId, reply);
    }
    void clickLink() { panels.onlineReminder().lblTRemindClick(); }
};

} // namespace

class TestOnlineReminder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Offered only after an offline answer, for the account still in the box.
    void theLinkIsOfferedAfterAnOfflineAnswer() {
        Reminder r;
        QVERIFY(r.shown);
        QVERIFY(!r.linkShown()); // at start
        r.query(QStringLiteral("seller"), std::nullopt);
        QVERIFY(!r.linkShown()); // under way
        r.panelsAsker().answer(r.panelsAsker().lastId, Offline);
        QVERIFY(r.linkShown());
        QCOMPARE(r.link()->text(), QStringLiteral("上线提醒"));
        QCOMPARE(r.link()->toolTip(), RemindTip);
        QVERIFY(r.link()->isEnabled());
        // Another account in the box; the answered one again.
        Reminder::replaceText(r.model.cmbTaobao, QStringLiteral("buyer"));
        QVERIFY(!r.linkShown());
        Reminder::replaceText(r.model.cmbTaobao, QStringLiteral("seller"));
        QVERIFY(r.linkShown());
        r.query(QStringLiteral("seller"), Online);
        QVERIFY(!r.linkShown());
        r.query(QStringLiteral("seller"), Offline);
        QVERIFY(r.linkShown());
        r.query(QStringLiteral("seller"), Failure);
        QVERIFY(!r.linkShown());
        QVERIFY(r.platform.clock->wakes.isEmpty()); // nothing watched
    }

    // A click watches: the same question an interval later, and every
    // interval from each round's start; the status, badges and list stay.
    void aClickWatchesTheAccount() {
        Reminder r;
        QVERIFY(r.shown);
        r.query(QStringLiteral("seller"), Offline);
        const QString asked = r.panelsAsker().asked.last();
        const qsizetype askers = r.platform.askers.size();
        r.clickLink();
        QCOMPARE(r.link()->text(), QStringLiteral("取消提醒"));
        QCOMPARE(r.link()->toolTip(), remindingTip(QStringLiteral("seller")));
        QVERIFY(r.linkShown());
        QCOMPARE(r.platform.clock->wakes, QList<std::chrono::milliseconds>{60s});
        QCOMPARE(r.platform.askers.size(), askers + 1);     // its own question
        QVERIFY(r.platform.askers.last()->asked.isEmpty()); // nothing yet
        r.platform.clock->fire();
        QCOMPARE(r.platform.askers.last()->asked, QStringList{asked});
        r.platform.clock->at += 800ms;
        FakeAsker &watch = *r.platform.askers.last();
        watch.answer(watch.lastId, Offline);
        QCOMPARE(r.platform.clock->wakes.last(), std::chrono::milliseconds(59200));
        r.model.lblTStatus->setText(QStringLiteral("(untouched)"));
        r.model.imgThide->setVisible(false);
        r.round(Offline);
        r.round(Failure);
        QCOMPARE(r.model.lblTStatus->text(), QStringLiteral("(untouched)"));
        QVERIFY(!r.model.imgThide->isVisibleTo(&r.window));
        QVERIFY(!r.model.imgTshow->isVisibleTo(&r.window));
        QCOMPARE(PanelFixture::items(r.model.cmbTaobao), QStringList{QStringLiteral("seller")});
        QCOMPARE(r.panelsAsker().asked.size(), 1); // the panel's own asked nothing
        QVERIFY(r.platform.notifier.told.isEmpty());
    }

    void onlineTellsThePerson() {
        Reminder r;
        QVERIFY(r.shown);
        r.query(QStringLiteral("seller"), Offline);
        r.clickLink();
        Reminder::replaceText(r.model.cmbTaobao, QStringLiteral("elsewhere"));
        QVERIFY(r.linkShown()); // a watch shows its link wherever the box is
        r.round(Online);
        QCOMPARE(r.platform.notifier.told, QStringList{QStringLiteral("seller")});
        QCOMPARE(r.platform.notifier.attention, QList<QWidget *>{&r.window});
        // As a query would show it.
        QCOMPARE(r.model.cmbTaobao->currentText(), QStringLiteral("seller"));
        QCOMPARE(r.model.lblTStatus->text(), QStringLiteral("旺旺在线..."));
        QVERIFY(r.model.imgTshow->isVisibleTo(&r.window));
        QVERIFY(!r.model.imgThide->isVisibleTo(&r.window));
        QVERIFY(!r.linkShown());
        QVERIFY(!r.platform.clock->waiting); // the watch is over
        QCOMPARE(PanelFixture::items(r.model.cmbTaobao), QStringList{QStringLiteral("seller")});
    }

    void withoutANotificationTheLinkSaysSo() {
        Reminder r;
        QVERIFY(r.shown);
        r.platform.notifier.canShow = false;
        r.query(QStringLiteral("seller"), Offline);
        r.clickLink();
        r.round(Online);
        QCOMPARE(r.platform.notifier.attention.size(), 1); // asked all the same
        QTRY_VERIFY(r.linkShown());
        QCOMPARE(r.link()->toolTip(), QStringLiteral("seller已上线，但无法显示桌面通知"));
        QCOMPARE(r.link()->accessibleDescription(), r.link()->toolTip());
        QVERIFY(!r.link()->isEnabled());
        // Positive control: shown, the link says nothing more.
        Reminder shown;
        QVERIFY(shown.shown);
        shown.query(QStringLiteral("seller"), Offline);
        shown.clickLink();
        shown.round(Online);
        QTest::qWait(0);
        QVERIFY(!shown.linkShown());
    }

    // Three failures in a row end it; fewer, or an answer between, do not.
    void failuresInARowEndIt() {
        Reminder r;
        QVERIFY(r.shown);
        r.query(QStringLiteral("seller"), Offline);
        r.clickLink();
        r.round(Failure);
        r.round(Failure);
        r.round(Offline);
        r.round(Failure);
        r.round(Failure);
        QCOMPARE(r.link()->text(), QStringLiteral("取消提醒"));
        QVERIFY(r.platform.clock->waiting);
        r.round(Failure);
        QVERIFY(!r.platform.clock->waiting);
        QCOMPARE(r.link()->text(), QStringLiteral("上线提醒"));
        QCOMPARE(r.link()->toolTip(), QStringLiteral("连续三次查询失败，已停止提醒seller上线"));
        QCOMPARE(r.link()->accessibleDescription(), r.link()->toolTip());
        QVERIFY(r.linkShown());
        QVERIFY(!r.link()->isEnabled());
        QVERIFY(r.platform.notifier.told.isEmpty());
        // The next query offers it again.
        r.query(QStringLiteral("seller"), Offline);
        QVERIFY(r.link()->isEnabled());
        QCOMPARE(r.link()->toolTip(), RemindTip);
    }

    void aSecondClickCancels() {
        Reminder r;
        QVERIFY(r.shown);
        r.query(QStringLiteral("seller"), Offline);
        r.clickLink();
        r.clickLink();
        QCOMPARE(r.link()->text(), QStringLiteral("上线提醒"));
        QVERIFY(r.linkShown());
        QVERIFY(r.platform.clock->cancelled);
        QVERIFY(!r.platform.clock->waiting);
        const qsizetype askers = r.platform.askers.size();
        r.platform.clock->fire(); // a wake already on its way does nothing
        QCOMPARE(r.platform.askers.size(), askers);
    }

    // The person's queries go on as ever; the watch keeps its account.
    void anotherQueryGoesOnBesideIt() {
        Reminder r;
        QVERIFY(r.shown);
        r.query(QStringLiteral("seller"), Offline);
        const QString sellers = r.panelsAsker().asked.last();
        r.clickLink();
        r.query(QStringLiteral("buyer"), Online);
        QCOMPARE(r.model.lblTStatus->text(), QStringLiteral("旺旺在线..."));
        QCOMPARE(r.link()->text(), QStringLiteral("取消提醒"));
        r.platform.clock->fire();
        QCOMPARE(r.platform.askers.last()->asked.last(), sellers);
        // The person asks again, and the seller comes online meanwhile: the
        // person's answer is the one the status waits for.
        r.query(QStringLiteral("buyer"), std::nullopt);
        FakeAsker &watch = *r.platform.askers.last();
        watch.answer(watch.lastId, Online);
        QCOMPARE(r.platform.notifier.told, QStringList{QStringLiteral("seller")});
        QCOMPARE(r.model.lblTStatus->text(), QStringLiteral("检查ing..."));
        QCOMPARE(r.model.cmbTaobao->currentText(), QStringLiteral("buyer"));
    }
};

#include "test_online_reminder.moc"

int main(int argc, char *argv[]) {
    return lanque::test::runPanels<TestOnlineReminder>(argc, argv);
}
