// The real window on fake platform services: a hand-off the desktop could
// not make is said where the person is looking, naming what the click was
// for and what to install.
#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"

using namespace lanque;
using test::WindowFixture;

namespace {

// Where the window says it.
enum class Said { QqPane, WangwangStatus, Box };

using Outcome = HandOff::Outcome;

} // namespace

// QFETCH and addColumn need both enums known to the meta-type system. The macro stands outside any
// namespace, as Qt requires, and ahead of the class that uses the types.
Q_DECLARE_METATYPE(Said)
Q_DECLARE_METATYPE(HandOff::Outcome)

class TestHandOffProblems : public QObject {
    Q_OBJECT

    // Clicks `control` with an account or number typed where it reads one.
    static void clickWithInput(WindowFixture &f, const QString &control) {
        const WindowModel &c = f.controls();
        auto *widget = f.window.findChild<QWidget *>(control);
        // The prefix takes in cmdQliao and cmdQgp, which both go with the number in cmbQQ, though
        // the first one's failure is expected in the pane and the second one's in a box.
        if (control.startsWith(u"cmdQ")) {
            WindowFixture::replaceText(c.cmbQQ, QStringLiteral("12345"));
        } else if (control == u"cmdTliao" || control == u"cmdAlichn") {
            WindowFixture::click(c.cmdWangwang);
            WindowFixture::replaceText(c.cmbTaobao, QStringLiteral("seller"));
        } else if (control.startsWith(u"cmd") && control != u"cmdAbout") {
            // Of the controls these tests pass, this leaves cmdMSN, cmdYahoo and cmdSkype.
            // cmdAbout and the labels lblAD and lblDaohang need no input and go straight to the
            // click.
            WindowFixture::click(c.cmdOther);
            WindowFixture::type(c.txtOther, QStringLiteral("bob"));
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

private Q_SLOTS:
    void aHandOffThatFailsIsSaid_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("application");
        QTest::addColumn<Said>("where");
        QTest::addColumn<QString>("text");
        const auto row = [](const char *name, const char *control, Outcome outcome,
                            const QString &application, Said where, const QString &text) {
            QTest::newRow(name) << QString::fromLatin1(control) << outcome << application << where
                                << text;
        };
        const QString none;
        // Up to three things go into the text: what the click was for, the program to install, and
        // the application that failed, where one is known. With no application found, the first
        // two make up the sentence.
        row("qq chat, no application", "cmdQliao", Outcome::NoApplication, none, Said::QqPane,
            QStringLiteral("本机没有能打开QQ聊天的程序，请先安装QQ客户端。"));
        row("qq chat, launch failed", "cmdQliao", Outcome::LaunchFailed, QStringLiteral("QQ"),
            Said::QqPane, QStringLiteral("无法启动“QQ”打开QQ聊天，请重新安装QQ客户端。"));
        row("wangwang message, no application", "cmdTliao", Outcome::NoApplication, none,
            Said::WangwangStatus,
            QStringLiteral("本机没有能打开旺旺信息的程序，请先安装阿里旺旺。"));
        // cmdAlichn shares the status line and the account box with cmdTliao but has its own
        // purpose and client in the words, so a text mixed up between the two fails here.
        row("trade message, launch failed", "cmdAlichn", Outcome::LaunchFailed,
            QStringLiteral("AliIM"), Said::WangwangStatus,
            QStringLiteral("无法启动“AliIM”打开贸易通信息，请重新安装贸易通。"));
        row("msn, no application", "cmdMSN", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开MSN聊天的程序，请先安装MSN Messenger。"));
        row("yahoo, no application", "cmdYahoo", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开Yahoo聊天的程序，请先安装Yahoo Messenger。"));
        row("skype, no application", "cmdSkype", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开Skype语聊的程序，请先安装Skype。"));
        row("skype, launch failed", "cmdSkype", Outcome::LaunchFailed, QStringLiteral("Skype"),
            Said::Box, QStringLiteral("无法启动“Skype”打开Skype语聊，请重新安装Skype。"));
        // The account typed is still "bob": the outcome comes from the fake, so this row checks
        // the wording for TooLong and not where the limit lies.
        row("msn, too long", "cmdMSN", Outcome::TooLong, none, Said::Box,
            QStringLiteral("帐号太长，无法交给MSN Messenger打开MSN聊天。"));
        row("group page, no browser", "cmdQgp", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开网页的程序，请先安装网页浏览器。"));
        row("about page, no browser", "cmdAbout", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开网页的程序，请先安装网页浏览器。"));
        row("ad page, browser failed", "lblAD", Outcome::LaunchFailed, QStringLiteral("Firefox"),
            Said::Box, QStringLiteral("无法启动“Firefox”打开网页，请重新安装网页浏览器。"));
        row("directory page, no browser", "lblDaohang", Outcome::NoApplication, none, Said::Box,
            QStringLiteral("本机没有能打开网页的程序，请先安装网页浏览器。"));
        // Started, and gave up at once.
        row("qq chat, quit at once", "cmdQliao", Outcome::QuitAtOnce, QStringLiteral("QQ"),
            Said::QqPane, QStringLiteral("“QQ”没能打开QQ聊天，请检查QQ客户端能否正常使用。"));
        row("wangwang message, quit at once", "cmdTliao", Outcome::QuitAtOnce,
            QStringLiteral("AliIM"), Said::WangwangStatus,
            QStringLiteral("“AliIM”没能打开旺旺信息，请检查阿里旺旺能否正常使用。"));
        // The application that ran and the one to check may differ: aMSN was started, yet the text
        // asks the person to look at MSN Messenger.
        row("msn, quit at once", "cmdMSN", Outcome::QuitAtOnce, QStringLiteral("aMSN"), Said::Box,
            QStringLiteral("“aMSN”没能打开MSN聊天，请检查MSN Messenger能否正常使用。"));
        // GIO that could not be loaded names no application.
        row("qq chat, no desktop library", "cmdQliao", Outcome::LaunchFailed, none, Said::QqPane,
            QStringLiteral("本机没有能打开QQ聊天的程序，请先安装QQ客户端。"));
    }
    void aHandOffThatFailsIsSaid() {
        QFETCH(QString, control);
        QFETCH(Outcome, outcome);
        QFETCH(QString, application);
        QFETCH(Said, where);
        QFETCH(QString, text);
        WindowFixture f;
        QVERIFY(f.shown);
        const HandOff answer(outcome, application);
        // The shell's open answers at once; a pane's hand-off, when its navigation leads there.
        f.platform.shell.answer = answer;
        clickWithInput(f, control);
        // Which pane a click uses depends on the control, so both are looked at and one that did
        // not navigate is passed over. For the web pages neither has navigated, and the shell's
        // answer has already done the work. The address is fixed, as the expected wording does not
        // depend on it.
        for (test::FakePane *pane : {&f.visiblePane(), &f.hiddenPane()}) {
            if (!pane->navigations.isEmpty())
                pane->failHandOff(pane->lastId, answer, QStringLiteral("tencent://x"));
        }
        const WindowModel &c = f.controls();
        switch (where) {
        case Said::QqPane:
            // Said last: the navigation's end does not replace it.
            QCOMPARE(f.visiblePane().shown.notices.last(), text);
            QVERIFY(f.platform.infoBoxes.shown.isEmpty());
            break;
        case Said::WangwangStatus:
            QCOMPARE(c.lblTStatus->text(), text);
            // The badge keeps what it showed.
            QVERIFY(c.imgThide->isVisibleTo(c.fraWangwang));
            // isVisibleTo asks about the badge relative to its frame, so the answer holds whether
            // or not the frame itself is on screen.
            QVERIFY(!c.imgTshow->isVisibleTo(c.fraWangwang));
            QVERIFY(f.platform.infoBoxes.shown.isEmpty());
            break;
        case Said::Box:
            // Comparing the whole list also catches a second box, and a failure here ends the test
            // before first() is called on an empty list.
            QCOMPARE(f.infoPrompts(), QStringList{text});
            QCOMPARE(f.platform.infoBoxes.shown.first().title, QStringLiteral("蓝鹊在线查询器"));
            QCOMPARE(f.platform.infoBoxes.shown.first().owner, &f.window);
            break;
        }
        // For the pane and box rows this checks the other direction: the Wangwang status must not
        // carry the text. A cmdMSN row compares false with false.
        QCOMPARE(c.lblTStatus->text() == text, where == Said::WangwangStatus);
    }

    // A hand-off that was made says nothing.
    void aHandOffThatWasMadeSaysNothing_data() {
        QTest::addColumn<QString>("control");
        // Both routes are covered: cmdQgp and lblAD go through the shell, the other three through
        // a pane.
        for (const char *control : {"cmdQliao", "cmdTliao", "cmdMSN", "cmdQgp", "lblAD"})
            QTest::newRow(control) << QString::fromLatin1(control);
    }
    void aHandOffThatWasMadeSaysNothing() {
        QFETCH(QString, control);
        WindowFixture f;
        QVERIFY(f.shown);
        clickWithInput(f, control);
        for (test::FakePane *pane : {&f.visiblePane(), &f.hiddenPane()}) {
            if (!pane->navigations.isEmpty())
                pane->complete(pane->lastId, QStringLiteral("tencent://x"), Ended::HandedOff);
        }
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        QVERIFY(f.visiblePane().shown.notices.isEmpty());
        // This is the text the label shows before anything is said, so a message that reached its
        // client leaves no trace in the status either.
        QCOMPARE(f.controls().lblTStatus->text(), QStringLiteral("准备ing..."));
        // Silence alone would also fit a click that did nothing. The sum shows that it went out
        // exactly once: for cmdQgp 1 + 0 + 0, for cmdQliao 0 + 1 + 0.
        QCOMPARE(f.platform.shell.opened.size() + f.visiblePane().navigations.size() +
                     f.hiddenPane().navigations.size(),
                 1);
    }

    // A browser that gives up right after its start is said in a box, for the
    // latest page only.
    void aBrowserThatGivesUpAtOnceIsSaid_data() {
        QTest::addColumn<QString>("control");
        for (const char *control : {"cmdQgp", "cmdAbout", "lblAD", "lblDaohang"})
            QTest::newRow(control) << QString::fromLatin1(control);
    }
    void aBrowserThatGivesUpAtOnceIsSaid() {
        QFETCH(QString, control);
        WindowFixture f;
        QVERIFY(f.shown);
        clickWithInput(f, control);
        // The second click makes the first one's page out of date; the shell has then opened two,
        // which failLater is given as 0 and 1.
        clickWithInput(f, control);
        QCOMPARE(f.platform.shell.opened.size(), 2);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        // Page 0 fails after page 1 was asked for, so it stays unsaid; the same failure for page 1
        // brings the box.
        f.platform.shell.failLater(0, QStringLiteral("Firefox"));
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        f.platform.shell.failLater(1, QStringLiteral("Firefox"));
        QCOMPARE(f.infoPrompts(), QStringList{QStringLiteral(
                                      "“Firefox”没能打开网页，请检查网页浏览器能否正常使用。")});
    }

    // A message whose page led to no client says so in the status, for the
    // latest message only.
    void aMessageThatHandsNothingOffIsSaid_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("wangwang") << QStringLiteral("cmdTliao")
                                  << QStringLiteral(
                                         "旺旺信息没能打开：服务没有转到阿里旺旺，请稍后再试。");
        QTest::newRow("trade messenger")
            << QStringLiteral("cmdAlichn")
            << QStringLiteral("贸易通信息没能打开：服务没有转到贸易通，请稍后再试。");
    }
    void aMessageThatHandsNothingOffIsSaid() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        WindowFixture f;
        QVERIFY(f.shown);
        clickWithInput(f, control);
        // Kept before the second click, which gives lastId a new value.
        const NavigationId first = f.hiddenPane().lastId;
        clickWithInput(f, control);
        f.hiddenPane().handNothingOff(first);
        // Still the text from before the clicks: the first message gave way to the second, and
        // that one's end is yet to come.
        QCOMPARE(f.controls().lblTStatus->text(), QStringLiteral("准备ing..."));
        f.hiddenPane().handNothingOff(f.hiddenPane().lastId);
        QCOMPARE(f.controls().lblTStatus->text(), text);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
    }

    // The last click decides: what became of an earlier click's hand-off is not said.
    void onlyTheLatestClicksHandOffIsSaid() {
        WindowFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        WindowFixture::click(c.cmdOther);
        WindowFixture::type(c.txtOther, QStringLiteral("bob"));
        WindowFixture::click(c.cmdMSN);
        const NavigationId msn = f.hiddenPane().lastId;
        WindowFixture::click(c.cmdSkype);
        // Both clicks fail in the same way, so the program named in the box tells which one was
        // reported: Skype, the later, with no MSN entry ahead of it in the list.
        const HandOff none(Outcome::NoApplication);
        f.hiddenPane().failHandOff(msn, none, QStringLiteral("msnim:add?contact=bob"));
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        f.hiddenPane().failHandOff(f.hiddenPane().lastId, none, QStringLiteral("callto://bob"));
        QCOMPARE(f.infoPrompts(),
                 QStringList{QStringLiteral("本机没有能打开Skype语聊的程序，请先安装Skype。")});

        // A chat clicked again: the first one's end says nothing.
        WindowFixture::click(c.cmdQQ);
        WindowFixture::click(c.cmdQliao);
        const NavigationId firstChat = f.visiblePane().lastId;
        WindowFixture::click(c.cmdQliao);
        // Two clicks on the same button count as two: what decides is the navigation, not the
        // control it came from.
        f.visiblePane().failHandOff(firstChat, none, QStringLiteral("tencent://x"));
        QVERIFY(f.visiblePane().shown.notices.isEmpty());

        // A Wangwang query after a message: the message's end is not said.
        WindowFixture::click(c.cmdWangwang);
        WindowFixture::replaceText(c.cmbTaobao, QStringLiteral("seller"));
        WindowFixture::click(c.cmdTliao);
        const NavigationId message = f.hiddenPane().lastId;
        // A query takes over the status line although it is a different action: the text it sets,
        // 检查ing..., has to survive the message's failure that follows.
        WindowFixture::click(c.cmdTchaxun);
        f.hiddenPane().failHandOff(message, none, QStringLiteral("aliim:x"));
        QCOMPARE(c.lblTStatus->text(), QStringLiteral("检查ing..."));
    }
};

#include "test_hand_off_problems.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestHandOffProblems>(argc, argv);
}
