/*
 * Clicks the three buttons beside the QQ box of a window built on fakes and checks where each
 * click leads: a presence question goes to the asker, a chat loads in the visible pane, and a
 * group to join opens through the shell. A test then plays the outside world by answering the
 * question or ending the load under the id that the click produced, and reads the notices and
 * pictures the pane recorded. The id must therefore be read after the click and before another
 * replaces it. Each test builds its own fixture, so no clicks or answers carry over.
 */
#include "tests/support/PanelFixture.h"

using namespace lanque;
using test::PanelFixture;

using test::FakeAsker;

// The helper takes the first asker the platform holds as the QQ one, so these tests depend on the
// order in which the askers are made.
class TestQqPanel : public QObject {
    Q_OBJECT

    static FakeAsker &qqAsker(PanelFixture &f) { return *f.platform.askers.at(0); }

private Q_SLOTS:
    // A row is one click and everything it may touch. An empty column is a claim too: no message,
    // no load, nothing opened or nothing listed.
    void actions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: none shown
        QTest::addColumn<QString>("textAfter");
        // Loaded in the pane, or asked without a page.
        QTest::addColumn<QStringList>("navigated");
        // Addresses handed to the shell, which only the join button uses.
        QTest::addColumn<QStringList>("opened");
        // The box's drop-down entries after the click; of the three buttons, only the query adds
        // one.
        QTest::addColumn<QStringList>("list");

        // After a refusal the box gets a default back: the person's number for query and chat, the
        // group's for join.
        const QString qqDefault = test::testSettings().DefaultQqNumber;
        const QString groupDefault = test::testSettings().DefaultGroupNumber;
        // The texts are compared exactly, and their punctuation differs: the messages for an empty
        // box end in a half-width exclamation mark, those for a non-number in a full-width one.
        const QString personEmpty = QStringLiteral("请输入对方QQ帐号!");
        const QString personRefused = QStringLiteral("请输入对方QQ的数字帐号！");
        // A row by its fields; what is not named is empty.
        struct Row {
            // Designated initialisers must follow the order of these members, so a new field has
            // to go where the rows can name it in turn.
            QString button{};
            QString typed{};
            QString message{};
            QString textAfter{};
            QStringList navigated{};
            QStringList opened{};
            QStringList list{};
        };
        // The values must be streamed in the order of the columns. The first four are all strings
        // and the last three all lists, so two swapped within a group would still compile and pass
        // the type check.
        const auto row = [](const char *name, const Row &r) {
            QTest::newRow(name) << r.button << r.typed << r.message << r.textAfter << r.navigated
                                << r.opened << r.list;
        };
        const QString query = QStringLiteral("cmdQchaxun");
        const QString chat = QStringLiteral("cmdQliao");
        const QString join = QStringLiteral("cmdQgp");

        // An empty box stays empty: the default number comes back only after something typed was
        // refused.
        row("query, empty", {.button = query, .message = personEmpty});
        row("query, not a number", {.button = query,
                                    .typed = QStringLiteral("abc"),
                                    .message = personRefused,
                                    .textAfter = qqDefault});
        // The number lands between the colons, so 12345 gives p=2:12345:41, and it is then listed
        // in the box.
        row("query, a number",
            {.button = query,
             .typed = QStringLiteral("12345"),
             .textAfter = QStringLiteral("12345"),
             .navigated = {QStringLiteral("http://qq-presence.test/pa?p=2:12345:41")},
             .list = {QStringLiteral("12345")}});
        row("chat, empty", {.button = chat, .message = personEmpty});
        // Leading digits do not save it: 12 followed by a Chinese numeral is refused as a whole.
        row("chat, not a number", {.button = chat,
                                   .typed = QStringLiteral("12三"),
                                   .message = personRefused,
                                   .textAfter = qqDefault});
        // The chat accepts the same number as the query but leaves the drop-down list empty.
        row("chat, a number",
            {.button = chat,
             .typed = QStringLiteral("12345"),
             .textAfter = QStringLiteral("12345"),
             .navigated = {QStringLiteral(
                 "http://qq-presence.test/msgrd?V=1&Uin=12345&Site=maker.test&Menu=yes")}});
        // Join reads the same box as the other two, with its own wording and its own default.
        row("join, empty", {.button = join, .message = QStringLiteral("请输入QQ群号!")});
        row("join, not a number", {.button = join,
                                   .typed = QStringLiteral("abc"),
                                   .message = QStringLiteral("请输入QQ群的数字帐号！"),
                                   .textAfter = groupDefault});
        // The number is appended to the prefix as it stands, and the address goes to the shell,
        // not the pane.
        row("join, a number",
            {.button = join,
             .typed = QStringLiteral("87654321"),
             .textAfter = QStringLiteral("87654321"),
             .opened = {QStringLiteral("http://qq-group.test/#jointhegroup/gid/87654321")}});
        // Past what a double holds: digits alone are still a number.
        const QString longNumber = QString(310, u'7');
        // 310 sevens make about 7.8e309, above the largest double of about 1.8e308, so a check by
        // conversion would overflow. The address must also carry all the digits, with no rounding
        // or exponent.
        row("join, 310 digits",
            {.button = join,
             .typed = longNumber,
             .textAfter = longNumber,
             .opened = {QStringLiteral("http://qq-group.test/#jointhegroup/gid/") + longNumber}});
        row("chat, 310 digits",
            {.button = chat,
             .typed = longNumber,
             .textAfter = longNumber,
             .navigated = {QStringLiteral("http://qq-presence.test/msgrd?V=1&Uin=") + longNumber +
                           QStringLiteral("&Site=maker.test&Menu=yes")}});
    }
    void actions() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        QFETCH(QStringList, navigated);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, list);

        PanelFixture f;

        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        // The row's text must be a button's object name, because findChild returns null for a name
        // it does not know.
        auto *clicked = f.window.findChild<QAbstractButton *>(button);
        PanelFixture::replaceText(c.cmbQQ, typed);
        // An empty box disables the buttons; a click must still be checked.
        clicked->setEnabled(true);
        // Focus is first moved off the box; otherwise the later check that a refusal puts it there
        // would pass without the panel doing anything.
        c.cmdQQ->setFocus();
        clicked->click();

        if (message.isEmpty()) {
            QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        } else {
            // Comparing with a list of one also shows that a refusal raises a single message, not
            // two.
            QCOMPARE(f.infoPrompts(), QStringList{message});
            QCOMPARE(f.platform.infoBoxes.shown.first().title, QStringLiteral("蓝鹊在线查询器"));
            QCOMPARE(f.platform.infoBoxes.shown.first().owner, &f.window);
            QCOMPARE(QApplication::focusWidget(), c.cmbQQ);
        }
        QCOMPARE(c.cmbQQ->currentText(), textAfter);
        // Pane loads and asker questions are joined into one list. A row expects at most one
        // address, so the order of joining does not matter, and a click that went both ways would
        // show as two.
        QCOMPARE(f.visiblePane().navigations + qqAsker(f).asked, navigated);
        // Presence is asked without the pane.
        QCOMPARE(qqAsker(f).asked.size(), button == u"cmdQchaxun" ? navigated.size() : 0);
        QCOMPARE(f.platform.shell.opened, opened);
        QCOMPARE(PanelFixture::items(c.cmbQQ), list);
        // The fixture has a second pane that is not on view; QQ clicks must leave it alone.
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        // The default put back after a refusal leaves the buttons enabled.
        if (!textAfter.isEmpty())
            QVERIFY(c.cmdQchaxun->isEnabled() && c.cmdQliao->isEnabled() && c.cmdQgp->isEnabled());
    }

    // The number goes to the platform's test exactly as typed: the panel trims nothing.
    void theNumberIsTestedAsTyped() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        // The spaces on both sides are the point: they have to arrive at the number test along
        // with the digits.
        PanelFixture::replaceText(c.cmbQQ, QStringLiteral(" 12 "));
        PanelFixture::click(c.cmdQchaxun);
        QCOMPARE(f.platform.numbers.asked, QStringList{QStringLiteral(" 12 ")});
    }

    // What the pane shows for a presence answer, on fakes: the panel decides,
    // the pane draws.
    void presenceAnswers_data() {
        QTest::addColumn<ServiceReply>("answer");
        QTest::addColumn<QStringList>("notices");
        // Counts the bodies handed to the pane, not the pictures that could be drawn. A body that
        // does not decode counts as 1 and is followed by the no-picture notice; a reply turned
        // down beforehand counts as 0.
        QTest::addColumn<int>("pictures");
        // The pending notice comes first in each row because the click shows it before there is an
        // answer.
        const QString pending = QStringLiteral("查询中...");
        const QString failed = QStringLiteral("无法连接QQ服务");
        const QString at = QStringLiteral("http://qq-presence.test/pa?p=2:100000001:41");
        // A good picture adds no second notice.
        QTest::newRow("a picture") << FakeAsker::answeredWith(at) << QStringList{pending} << 1;
        QTest::newRow("no answer") << FakeAsker::failed(at) << QStringList{pending, failed} << 0;
        QTest::newRow("no answer in time")
            << FakeAsker::failed(at, Ended::TimedOut)
            << QStringList{pending, QStringLiteral("QQ服务应答超时")} << 0;
        QTest::newRow("an answer cut off")
            << FakeAsker::failed(at, Ended::CutOff)
            << QStringList{pending, QStringLiteral("QQ服务应答中断")} << 0;
        const QString noPicture = QStringLiteral("QQ服务未返回状态图片");
        // The bytes decide, not the label.
        QTest::newRow("a picture labelled as a page")
            << FakeAsker::answeredWith(at, 200, QStringLiteral("text/html")) << QStringList{pending}
            << 1;
        // The panel passes this body on in spite of its label, and the notice follows because the
        // bytes are no picture.
        QTest::newRow("a page") << FakeAsker::answeredWith(at, 200, QStringLiteral("text/html"),
                                                           "not a picture: <p>QQ号码不存在</p>")
                                << QStringList{pending, noPicture} << 1;
        // The status is judged before the bytes: this body would decode, yet a 404 keeps it from
        // reaching the pane.
        QTest::newRow("an http error with a picture")
            << FakeAsker::answeredWith(at, 404) << QStringList{pending, noPicture} << 0;
        QTest::newRow("a picture that does not decode")
            << FakeAsker::answeredWith(at, 200, QStringLiteral("image/png"), "not a picture")
            << QStringList{pending, noPicture} << 1;
        // The reply is good in all but its length flag, and that alone keeps its bytes from the
        // pane.
        ServiceReply cut = FakeAsker::answeredWith(at);
        cut.bodyWhole = false;
        QTest::newRow("a picture longer than is read")
            << cut << QStringList{pending, noPicture} << 0;
    }
    void presenceAnswers() {
        QFETCH(ServiceReply, answer);
        QFETCH(QStringList, notices);
        QFETCH(int, pictures);
        PanelFixture f;
        QVERIFY(f.shown);
        // Nothing is typed first: a new window already holds the default number, so the button
        // works at once.
        PanelFixture::click(f.controls().cmdQchaxun);
        // The click has to come first, since it is what gives the asker the id being answered.
        qqAsker(f).answer(qqAsker(f).lastId, answer);
        QCOMPARE(f.visiblePane().shown.notices, notices);
        QCOMPARE(f.visiblePane().shown.pictures.size(), pictures);
        // The list may only be read when the row expects a picture, as first() needs a list that
        // is not empty.
        if (pictures)
            QCOMPARE(f.visiblePane().shown.pictures.first(), answer.body);
    }

    void chatNotices_data() {
        QTest::addColumn<QString>("reached"); // what the pane reports for the chat
        QTest::addColumn<Ended>("ended");
        QTest::addColumn<QStringList>("notices");
        const QString chat = QStringLiteral("http://qq-presence.test/msgrd");
        const QStringList failed{QStringLiteral("无法连接QQ服务")};
        // A chat that loads says nothing, and neither does one handed to the QQ client further
        // down: both count as success.
        QTest::newRow("chat loaded") << chat << Ended::Loaded << QStringList();
        QTest::newRow("chat failed") << chat << Ended::Failed << failed;
        // For a chat, a timeout gets the same words as a failed connection; a presence question
        // has a separate text for it.
        QTest::newRow("chat timed out") << chat << Ended::TimedOut << failed;
        QTest::newRow("chat led elsewhere") << "callto://premiumline" << Ended::Refused << failed;
        QTest::newRow("chat handed to the QQ client")
            << "tencent://message/?uin=1" << Ended::HandedOff << QStringList();
        // A stopped engine has its own notice, because retrying the chat cannot help until the
        // program is restarted.
        QTest::newRow("engine stopped")
            << chat << Ended::EngineStopped
            << QStringList{QStringLiteral("浏览组件已停止，请重启程序")};
    }
    void chatNotices() {
        QFETCH(QString, reached);
        QFETCH(Ended, ended);
        QFETCH(QStringList, notices);
        PanelFixture f;
        QVERIFY(f.shown);
        PanelFixture::click(f.controls().cmdQliao);
        // The chat may lead to the QQ client only.
        QCOMPARE(f.visiblePane().leads.last(), QStringList{QStringLiteral("tencent")});
        // Ends the load the click began, with the address and outcome of the row. The id must be
        // that of the latest load, or the panel would take it for an old one.
        f.visiblePane().complete(f.visiblePane().lastId, reached, ended);
        QCOMPARE(f.visiblePane().shown.notices, notices);
    }

    // Only the latest click speaks: an older question or chat, however it ended, does not.
    void onlyTheLatestClickSpeaks() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        const QString at = QStringLiteral("http://qq-presence.test/pa");
        PanelFixture::click(c.cmdQchaxun);
        // Kept now, because the next click replaces lastId and the older question could no longer
        // be answered.
        const QuestionId first = qqAsker(f).lastId;
        PanelFixture::click(c.cmdQchaxun);
        qqAsker(f).answer(first, FakeAsker::failed(at));
        // Two clicks give two pending notices, and the failure of the first question adds no
        // third.
        QCOMPARE(f.visiblePane().shown.notices, QStringList(2, QStringLiteral("查询中...")));
        PanelFixture::click(c.cmdQliao);
        // The chat's id is saved for the same reason: its failure is reported only after a newer
        // question has taken its place.
        const NavigationId chat = f.visiblePane().lastId;
        PanelFixture::click(c.cmdQchaxun);
        f.visiblePane().complete(chat, at, Ended::Failed);
        // The loss of the old chat's page is a second way for it to speak late, and must be
        // ignored like its failed load.
        Q_EMIT f.visiblePane().contentLost();
        // Three questions were asked, so three pending notices stand; the chat click, its failure
        // and the lost page added none.
        QCOMPARE(f.visiblePane().shown.notices, QStringList(3, QStringLiteral("查询中...")));
        // Positive control: the latest question's answer is shown.
        qqAsker(f).answer(qqAsker(f).lastId, FakeAsker::failed(at));
        QCOMPARE(f.visiblePane().shown.notices.last(), QStringLiteral("无法连接QQ服务"));
    }

    // The engine loads chats only: a presence question does not need it.
    void aStoppedEngineIsSaidForChats() {
        PanelFixture f;
        QVERIFY(f.shown);
        PanelFixture::click(f.controls().cmdQliao);
        f.visiblePane().complete(f.visiblePane().lastId, QString(), Ended::EngineStopped);
        QCOMPARE(f.visiblePane().shown.notices,
                 QStringList{QStringLiteral("浏览组件已停止，请重启程序")});
        PanelFixture::click(f.controls().cmdQliao);
        // This load is reported as an ordinary failure, yet the stop notice is expected again: the
        // panel has to remember that the engine is gone.
        f.visiblePane().complete(f.visiblePane().lastId, QString(), Ended::Failed);
        QCOMPARE(f.visiblePane().shown.notices.last(),
                 QStringLiteral("浏览组件已停止，请重启程序"));
        PanelFixture::click(f.controls().cmdQchaxun);
        // The same kind of failure for a presence question gets the connection text, so the
        // remembered stop must not spill over to the asker.
        qqAsker(f).answer(qqAsker(f).lastId, FakeAsker::failed(QString()));
        QCOMPARE(f.visiblePane().shown.notices.last(), QStringLiteral("无法连接QQ服务"));
    }

    // The engine stops while a chat loads, and the chat's page goes with it:
    // the stop is what stays said.
    void anEngineThatStopsDuringAChatStaysSaid() {
        PanelFixture f;
        QVERIFY(f.shown);
        PanelFixture::click(f.controls().cmdQliao);
        // The page is lost without the load being ended first, so this signal alone must bring the
        // failure notice.
        Q_EMIT f.visiblePane().contentLost();
        // Positive control: a page lost while the engine runs is a failure.
        QCOMPARE(f.visiblePane().shown.notices, QStringList{QStringLiteral("无法连接QQ服务")});
        PanelFixture::click(f.controls().cmdQliao);
        // The engine stops while the second chat is still loading, before its page is lost and its
        // load ends. The order matters: both later events look like plain failures and must not
        // cover the stop.
        f.visiblePane().stopEngine();
        Q_EMIT f.visiblePane().contentLost();
        f.visiblePane().complete(f.visiblePane().lastId, QString(), Ended::Failed);
        // Skips the first chat's failure. The three notices after it must all name the stop,
        // though the last load was reported as merely failed.
        QCOMPARE(f.visiblePane().shown.notices.mid(1),
                 QStringList(3, QStringLiteral("浏览组件已停止，请重启程序")));
    }

    // The buttons look only at whether the box is empty. The letter typed here is no number and
    // still enables all three; the refusal comes at the click.
    void buttonsFollowTheText() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        const auto enabled = [&c] {
            return QList<bool>{c.cmdQchaxun->isEnabled(), c.cmdQliao->isEnabled(),
                               c.cmdQgp->isEnabled()};
        };
        // Real key presses are used, so the buttons are seen to follow editing by a user as well
        // as text set by code.
        c.cmbQQ->lineEdit()->selectAll();
        QTest::keyClick(c.cmbQQ->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(enabled(), (QList<bool>{false, false, false}));
        QTest::keyClicks(c.cmbQQ->lineEdit(), QStringLiteral("a"));
        QCOMPARE(enabled(), (QList<bool>{true, true, true}));
        QTest::keyClick(c.cmbQQ->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(enabled(), (QList<bool>{false, false, false}));
        // A click on a disabled button does nothing at all.
        QTest::mouseClick(c.cmdQchaxun, Qt::LeftButton);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
    }

    // The list keeps duplicates: the same number asked twice appears twice, and the chat and join
    // clicks that follow add nothing.
    void queryingTwiceListsTwice() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        PanelFixture::click(c.cmdQchaxun);
        PanelFixture::click(c.cmdQchaxun);
        PanelFixture::click(c.cmdQliao);
        PanelFixture::click(c.cmdQgp);
        QCOMPARE(PanelFixture::items(c.cmbQQ), QStringList(2, f.settings.DefaultQqNumber));
        QCOMPARE(qqAsker(f).asked.size(), 2);
        // One load for four clicks: the two questions and the join bypass the pane.
        QCOMPARE(f.visiblePane().navigations.size(), 1); // the chat
    }

    void joinUsesThePrefixHeldAtTheClick() {
        PanelFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        // The prefix is changed after the window is up, so one read only at start would give the
        // old address. The number 12345678 is then joined straight onto it, which is why the
        // prefix ends in a slash.
        c.txtQqun->setText(QStringLiteral("http://elsewhere.test/join/"));
        PanelFixture::replaceText(c.cmbQQ, QStringLiteral("12345678"));
        PanelFixture::click(c.cmdQgp);
        QCOMPARE(f.platform.shell.opened,
                 QStringList{QStringLiteral("http://elsewhere.test/join/12345678")});
    }
};

#include "test_qq_panel.moc"

int main(int argc, char *argv[]) {
    return lanque::test::runPanels<TestQqPanel>(argc, argv);
}
