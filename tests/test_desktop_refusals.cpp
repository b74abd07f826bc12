// End to end: the real window, the real engine and the real desktop lookup,
// on a desktop that has no application for the messengers, or a broken one.
// Each click says so where the person is looking, and nothing is handed to
// anything else: not to the web browser the desktop has.
// With --no-browser the desktop has no web browser either.
#include "desktop/DesktopShellOpen.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/TestMain.h"

#include <QTest>
#include <cstring>

using namespace lanque;

namespace {

// Set by main before the tests run and only read after that. Cases that need the other kind of
// desktop skip themselves, so it takes two runs, one with --no-browser and one without, to cover
// them all.
bool withoutBrowser = false;

// The desktop names a QQ client whose program is not there.
const QString BrokenQqClient = QStringLiteral("无法启动“QQ”打开QQ聊天，请重新安装QQ客户端。");
const QString NoBrowser = QStringLiteral("本机没有能打开网页的程序，请先安装网页浏览器。");

} // namespace

class TestDesktopRefusals : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RecordingDesktop> desktop;
    // The window is given a plain pointer to this, so it has to outlive w.
    std::unique_ptr<DesktopShellOpen> shellOpen;
    std::unique_ptr<test::EngineWindow> w;

    // Waits for the window to say something in a box; the prompts said so far.
    QStringList boxesAfter(qsizetype before) {
        (void)QTest::qWaitFor([&] { return w->platform.infoBoxes.shown.size() > before; }, 15000);
        // Built even when the wait ran out: the list is then empty, and the caller's comparison
        // fails and prints what was expected. Boxes from earlier cases are left out by index: with
        // 2 boxes before the click and 3 after it, only the one at index 2 is returned.
        QStringList prompts;
        for (qsizetype i = before; i < w->platform.infoBoxes.shown.size(); ++i)
            prompts.append(w->platform.infoBoxes.shown.at(i).prompt);
        return prompts;
    }

private Q_SLOTS:
    void initTestCase() {
        QStringList browserSchemes;
        if (!withoutBrowser)
            browserSchemes = {QStringLiteral("http"), QStringLiteral("https")};
        desktop = std::make_unique<test::RecordingDesktop>(
            browserSchemes, QList<test::RecordingDesktop::Application>{
                                // An entry whose program is not there: registered, and broken.
                                {QStringLiteral("qq"),
                                 QStringLiteral("QQ"),
                                 "/nonexistent/qq %u",
                                 {QStringLiteral("tencent")}},
                                // A program that cannot be started: its interpreter is missing.
                                {QStringLiteral("wangwang"),
                                 QStringLiteral("Broken Wangwang"),
                                 "broken-wangwang %u",
                                 {QStringLiteral("aliim"), QStringLiteral("wangwang")}},
                                // One that starts, and gives up at once.
                                {QStringLiteral("skype"),
                                 QStringLiteral("Fails"),
                                 "/bin/false %u",
                                 {QStringLiteral("callto")}}});
        QDir().mkpath(desktop->dir.filePath(QStringLiteral("bin")));
        test::RecordingDesktop::writeExecutable(
            desktop->dir.filePath(QStringLiteral("bin/broken-wangwang")),
            "#!/nonexistent/interpreter\n");
        qputenv("PATH",
                desktop->dir.filePath(QStringLiteral("bin")).toUtf8() + ':' + qgetenv("PATH"));
        shellOpen = std::make_unique<DesktopShellOpen>(false);
        w = std::make_unique<test::EngineWindow>(
            test::EngineWindow::Options{.wangwangHost = {},
                                        .timeLimit = NavigationTimeLimit,
                                        .idleLimit = PageIdleLimit,
                                        .desktop = shellOpen.get()});
        QVERIFY(w->shown);
    }
    void cleanupTestCase() {
        w.reset();
        shellOpen.reset();
    }

    void aQqChatWithABrokenClientIsSaidInThePane() {
        if (withoutBrowser)
            QSKIP("the desktop without a browser is for the web pages");
        w->qq(w->c().cmdQliao, QStringLiteral("12345"));
        QVERIFY(QTest::qWaitFor([&] { return w->notice() && w->notice()->isVisible(); }, 20000));
        QCOMPARE(w->notice()->text(), BrokenQqClient);
        QVERIFY(w->server.targets.first().startsWith("/msgrd"));
        // It stays said: how the chat's navigation ended does not replace it.
        QTest::qWait(100);
        QCOMPARE(w->notice()->text(), BrokenQqClient);
        QVERIFY(desktop->handed().isEmpty());
    }

    void aMessageToABrokenClientIsSaidInTheStatus() {
        if (withoutBrowser)
            QSKIP("the desktop without a browser is for the web pages");
        const WindowModel &c = w->c();
        c.cmdWangwang->click();
        test::WindowFixture::replaceText(c.cmbTaobao, QStringLiteral("straight-to-client"));
        c.cmdTliao->click();
        // The name between the quotation marks is the entry's display name, not the program's file
        // name, broken-wangwang.
        const QString said =
            QStringLiteral("无法启动“Broken Wangwang”打开旺旺信息，请重新安装阿里旺旺。");
        QVERIFY2(w->statusSettles(said), qPrintable(c.lblTStatus->text()));
        QVERIFY(w->badgeIsOffline());
        QVERIFY(desktop->handed().isEmpty());
    }

    void messengersThatCannotOpenAreSaidInABox_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("said");
        QTest::newRow("msn") << QStringLiteral("cmdMSN")
                             << QStringLiteral(
                                    "本机没有能打开MSN聊天的程序，请先安装MSN Messenger。");
        QTest::newRow("yahoo") << QStringLiteral("cmdYahoo")
                               << QStringLiteral(
                                      "本机没有能打开Yahoo聊天的程序，请先安装Yahoo Messenger。");
        QTest::newRow("skype, which gives up at once")
            << QStringLiteral("cmdSkype")
            << QStringLiteral("“Fails”没能打开Skype语聊，请检查Skype能否正常使用。");
    }
    void messengersThatCannotOpenAreSaidInABox() {
        QFETCH(QString, button);
        QFETCH(QString, said);
        const WindowModel &c = w->c();
        c.cmdOther->click();
        c.txtOther->setText(QStringLiteral("bob@example.com"));
        const qsizetype before = w->platform.infoBoxes.shown.size();
        w->window->findChild<QAbstractButton *>(button)->click();
        QCOMPARE(boxesAfter(before), QStringList{said});
        QCOMPARE(w->platform.infoBoxes.shown.last().title, QStringLiteral("蓝鹊在线查询器"));
        QVERIFY(desktop->handed().isEmpty());
    }

    // The browser the desktop has takes the web pages, and only those.
    void webPagesGoToTheBrowser() {
        if (withoutBrowser)
            QSKIP("this desktop has no browser");
        const qsizetype before = w->platform.infoBoxes.shown.size();
        w->c().cmdAbout->click();
        // The application runs apart from the click, so what it was handed has to be waited for.
        QVERIFY(QTest::qWaitFor([&] { return !desktop->handed().isEmpty(); }, 15000));
        QCOMPARE(desktop->handed(), QStringList{QStringLiteral("http://maker.test/")});
        QCOMPARE(w->platform.infoBoxes.shown.size(), before);
    }

    void webPagesWithNoBrowserAreSaidInABox_data() {
        QTest::addColumn<QString>("control");
        for (const char *control : {"cmdAbout", "lblAD", "lblDaohang", "cmdQgp"})
            QTest::newRow(control) << QString::fromLatin1(control);
    }
    void webPagesWithNoBrowserAreSaidInABox() {
        if (!withoutBrowser)
            QSKIP("this desktop has a browser");
        QFETCH(QString, control);
        // Pressed in each row, so that the rows start from the same choice whichever ran before.
        w->c().cmdQQ->click();
        auto *widget = w->window->findChild<QWidget *>(control);
        const qsizetype before = w->platform.infoBoxes.shown.size();
        // A mouse click on the middle of a plain QWidget works for a control that is not a button,
        // which has no click() to call.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCOMPARE(boxesAfter(before), QStringList{NoBrowser});
    }
};

#include "test_desktop_refusals.moc"

// The flag is taken out because Qt Test stops at an option it does not know. The other arguments
// keep their order: a program name, --no-browser and a case name become two arguments, and that
// case alone is run on the desktop without a browser.
int main(int argc, char *argv[]) {
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-browser") == 0)
            withoutBrowser = true;
        else
            arguments.push_back(argv[i]);
    }
    return lanque::test::run<TestDesktopRefusals>(int(arguments.size()), arguments.data());
}
