/*
 * Builds the main window anew in every test through WindowFixture, works it with synthetic clicks,
 * keys, pastes and events, and compares widgets and outgoing addresses with literal expectations.
 * Two fake panes stand where web pages would load and record each address they are sent to and how
 * often they are told to prepare; a fake platform records information boxes and opened links. Data
 * slots feed rows to the test of the same name. State is thus fresh for each row, except what
 * belongs to the process: loaded image plugins and installed translators, which make the order of
 * tests and the clean-up inside them matter.
 */
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestMain.h"
#include "widgets/ClickableLabel.h"
#include "widgets/PictureBox.h"

#include "tests/support/WindowFixture.h"
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStringDecoder>
#include <QTranslator>
#include <memory>

#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

using namespace lanque;
using test::WindowFixture;

// Qt Test runs these slots in the order they are declared, and a failed QVERIFY or QCOMPARE
// returns from the slot at once, so later lines may rely on what earlier ones checked.
class TestWindow : public QObject {
    Q_OBJECT

    static QString textOf(const QWidget *w) {
        // The cast picks which property counts as a widget's text; the five classes do not derive
        // from one another, so the order of the tests does not matter.
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        if (auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            return g->title();
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<const QComboBox *>(w))
            return c->currentText();
        // Any other widget, such as a pane, has no text. A null QString equals an empty one, so
        // this matches the rows that give {} as their text.
        return {};
    }

    // Asks the kernel which files this process has mapped, so it sees a plugin however it came to
    // be loaded. An unreadable maps file gives false as well, which the positive control in
    // theFirstFrameLoadsNoImagePlugin would catch.
    static bool imagePluginsLoaded() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    }

private Q_SLOTS:
    // The group prefix box is nobody's to type into: only the program writes it.
    void theHiddenPrefixTakesNoInput() {
        WindowFixture f;
        // Focus and key events mean something only in a window that is up, so the tests stop here
        // when it did not show.
        QVERIFY(f.shown);
        QLineEdit *prefix = f.controls().txtQqun;
        const QString before = prefix->text();
        QCOMPARE(before, QStringLiteral("http://qq-group.test/#jointhegroup/gid/"));
        // The click is addressed to the widget itself. A user could hardly hit it: controls_data
        // puts it at y 280 in a frame 233 high, beyond the part that is drawn.
        QTest::mouseClick(prefix, Qt::LeftButton);
        QVERIFY(!prefix->hasFocus());
        // Even with the focus forced on it, typing changes nothing.
        prefix->setFocus();
        // Adding and deleting are both tried: a box that refused only new characters could still
        // lose its final slash to Backspace.
        QTest::keyClicks(prefix, QStringLiteral("evil"));
        QTest::keyClick(prefix, Qt::Key_Backspace);
        QCOMPARE(prefix->text(), before);
    }

    // First, before any test decodes a picture: the window's frames, drawn from
    // a PNG of the style's, need none of the plugins for other formats.
    void theFirstFrameLoadsNoImagePlugin() {
        // Tells two failures apart: here something earlier in the process loaded a plugin, while
        // after the grab it was the window itself.
        QVERIFY2(!imagePluginsLoaded(), "loaded before the window was made");
        WindowFixture f;
        QVERIFY(f.shown);
        // grab() paints the window and its children at once, so whatever pictures the frames need
        // have been decoded before the next check.
        const QImage frames = f.window.grab().toImage();
        QVERIFY(!frames.isNull());
        QVERIFY(!imagePluginsLoaded());
        // Positive control: a GIF loads them, so they are still in reach.
        QVERIFY(!QImage::fromData(test::animatedGif(4, 4, {Qt::green}, 100)).isNull());
        // Were this false, the search of the maps would be unable to see a plugin at all, and the
        // two negative checks above would prove nothing.
        QVERIFY(imagePluginsLoaded());
    }

    // One row a widget. Positions are relative to the named container, so a widget moved to
    // another parent needs new numbers even if it looks unmoved.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        // A pixel is 15 twips at 96 dots to the inch (1440 / 96), so a width of 65 here stands for
        // 975 twips.
        QTest::addColumn<QRect>("geometry"); // twips / 15
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        const auto row = [](const char *name, const char *container, QRect geometry,
                            const QString &text, const QString &toolTip = {}) {
            // The name serves twice, as the row's tag and as the objectName to look up. A row
            // without a tool tip still checks something: that the widget has none.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                                << geometry << text << toolTip;
        };
        row("cmdAbout", "frmCX", {296, 88, 65, 25}, QStringLiteral("石竹站点"),
            QStringLiteral("石竹主力站点"));
        // The box is 369 x 81 while the picture in it is 436 x 123; captionsFitAndPicturesAreSharp
        // checks the picture's size, this row only the widget's.
        row("LQPic", "frmCX", {0, 0, 369, 81}, {});
        row("lblAD", "LQPic", {312, 27, 57, 17}, QStringLiteral("石竹建站"),
            QStringLiteral("域名空间注册，享受站长生活"));
        row("lblDaohang", "LQPic", {312, 8, 57, 17}, QStringLiteral("网址导航"),
            QStringLiteral("全国网址导航，还有常州地区导航"));
        row("cmdOther", "frmCX", {152, 88, 65, 25}, QStringLiteral("其他工具"));
        row("cmdWangwang", "frmCX", {80, 88, 73, 25}, QStringLiteral("旺旺工具"));
        row("cmdQQ", "frmCX", {8, 88, 73, 25}, QStringLiteral("QQ工具"));
        // The three panels fraOther, fraWangwang and fraQQ share this one rectangle, which is why
        // only one of them may be visible at a time.
        row("fraOther", "frmCX", {8, 120, 353, 233}, QStringLiteral("其他在线工具"));
        row("txtOther", "fraOther", {80, 48, 185, 19}, {});
        row("fraCaozuo", "fraOther", {8, 88, 337, 137}, QStringLiteral("操作栏"));
        row("cmdSkype", "fraCaozuo", {168, 88, 153, 25}, QStringLiteral("和Tom-Skype 语聊"));
        row("cmdYahoo", "fraCaozuo", {168, 48, 153, 25}, QStringLiteral("点这里和我Yahoo 聊天"));
        row("cmdMSN", "fraCaozuo", {16, 48, 137, 65}, QStringLiteral("点这里和我MSN 聊天"));
        // Its y of 424 is more than the window's height of 358, so it lies below what the user
        // sees.
        row("LQWBrowser1", "frmCX", {168, 424, 129, 105}, {});
        row("fraWangwang", "frmCX", {8, 120, 353, 233}, QStringLiteral("旺旺在线查询"));
        row("cmdAlichn", "fraWangwang", {216, 104, 113, 25}, QStringLiteral("发送贸易通信息"));
        row("cmdTliao", "fraWangwang", {120, 104, 89, 25}, QStringLiteral("发送旺旺信息"));
        row("cmdTchaxun", "fraWangwang", {24, 104, 89, 25}, QStringLiteral("查询是否在线"));
        row("cmbTaobao", "fraWangwang", {96, 64, 161, 21}, {});
        row("fraTaobao", "fraWangwang", {24, 152, 305, 73}, QStringLiteral("状态"));
        // This picture and the next lie on the same spot and differ by one pixel in height, 18 and
        // 19, as their pictures do. Only one of them is meant to show.
        row("imgThide", "fraTaobao", {112, 24, 77, 18}, {});
        row("imgTshow", "fraTaobao", {112, 24, 77, 19}, {});
        row("lblTStatus", "fraTaobao", {72, 48, 161, 17}, QStringLiteral("准备ing..."));
        row("fraQQ", "frmCX", {8, 120, 353, 233}, QStringLiteral("QQ在线查询"));
        row("txtQqun", "fraQQ", {104, 280, 193, 19},
            QStringLiteral("http://qq-group.test/#jointhegroup/gid/"));
        row("cmdQgp", "fraQQ", {224, 88, 89, 25}, QStringLiteral("立即加入Q群"));
        row("cmdQliao", "fraQQ", {144, 88, 73, 25}, QStringLiteral("临时聊天"));
        row("cmdQchaxun", "fraQQ", {40, 88, 97, 25}, QStringLiteral("查询是否在线"));
        row("fraStatus", "fraQQ", {48, 136, 257, 85}, QStringLiteral("状态"));
        row("LQWBrowser", "fraStatus", {56, 16, 121, 59}, {});
        // The one input that starts filled: the text is the number the fixture's settings give as
        // default, which startState compares directly.
        row("cmbQQ", "fraQQ", {96, 56, 161, 21}, QStringLiteral("100000001"));
        row("lblFor", "LQPic", {56, 48, 297, 17},
            QStringLiteral("集QQ、MSN、SKYPE、雅虎和淘宝于一体在线聊天工具"));
        row("lblLQ", "LQPic", {32, 16, 217, 33}, QStringLiteral("蓝鹊在线聊天工具"));
        row("lblexp", "fraOther", {272, 48, 73, 17}, QStringLiteral("例如：xq301"));
        row("lblOther", "fraOther", {32, 24, 105, 17}, QStringLiteral("请输入其他帐号:"));
        row("lblTL", "fraWangwang", {24, 32, 169, 17}, QStringLiteral("请输入查询的旺旺号:"));
        row("lblQL", "fraQQ", {24, 32, 169, 17}, QStringLiteral("请输入查询的QQ帐号或QQ群号:"),
            QStringLiteral("对方QQ帐号"));
    }
    // Looks each widget up by objectName. findChild also finds hidden ones, so the controls of
    // closed panels are checked without opening their tab.
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        WindowFixture f;
        QVERIFY(f.shown);
        auto *control = f.window.findChild<QWidget *>(name);
        QVERIFY(control);
        // The parent is checked before the position, because the same coordinates under another
        // parent would be another place.
        QCOMPARE(control->parentWidget()->objectName(), container);
        // The status pane goes down below its frame's caption, however tall
        // the font makes it (a test with the real pane sees it inside).
        if (control->objectName() == u"LQWBrowser")
            QVERIFY(control->x() == geometry.x() && control->y() >= geometry.y());
        else
            QCOMPARE(control->pos(), geometry.topLeft());
        // Height is exact for every control, even for labels, whose width alone may differ.
        QCOMPARE(control->height(), geometry.height());
        QVERIFY(control->width() >= geometry.width()); // a label may grow to fit its text
        // For the rest the width is exact: a 65-pixel button must stay 65 wide, while a 57-pixel
        // label may be 60.
        if (!qobject_cast<QLabel *>(control))
            QCOMPARE(control->width(), geometry.width());
        QCOMPARE(textOf(control), text);
        QCOMPARE(control->toolTip(), toolTip);
    }

    void bannerLabelsLookAsDesigned() {
        WindowFixture f;
        QVERIFY(f.shown);
        // WindowText is the palette role QLabel draws its plain text with, so this is the colour
        // the user sees on the banner.
        const auto colour = [&](const char *name) {
            return f.window.findChild<QLabel *>(QString::fromLatin1(name))
                ->palette()
                .color(QPalette::WindowText);
        };
        QCOMPARE(colour("lblAD"), QColor(0xff, 0xff, 0xff));
        QCOMPARE(colour("lblDaohang"), QColor(0xff, 0x80, 0x00));
        QCOMPARE(colour("lblLQ"), QColor(0xe0, 0xe0, 0xe0));
        auto *title = f.window.findChild<QLabel *>(QStringLiteral("lblLQ"));
        QCOMPARE(title->font().pointSize(), 18);
        QVERIFY(title->font().bold());
        QCOMPARE(title->text(), QStringLiteral("蓝鹊在线聊天工具"));
        auto *slogan = f.window.findChild<QLabel *>(QStringLiteral("lblFor"));
        QCOMPARE(slogan->text(), QStringLiteral("集QQ、MSN、SKYPE、雅虎和淘宝于一体在线聊天工具"));
        QCOMPARE(slogan->font().pointSize(), 9);
        QVERIFY(!slogan->font().bold());
        // Every caption is drawn in a font that has its characters.
        for (QLabel *label : f.window.findChildren<QLabel *>()) {
            // The metrics are taken per label, since the title and the slogan differ in size and
            // weight. inFont takes one UTF-16 unit at a time, which suits these captions; one with
            // a character outside the basic plane would need inFontUcs4.
            const QFontMetrics metrics(label->font());
            for (QChar c : label->text())
                QVERIFY2(metrics.inFont(c), qPrintable(label->objectName()));
        }
    }

    void windowFrame() {
        WindowFixture f;
        QVERIFY(f.shown);
        QCOMPARE(f.window.windowTitle(), QStringLiteral("蓝鹊在线聊天工具"));
        QCOMPARE(f.window.size(), QSize(365, 358));
        // Equal limits are what keep the user from resizing the window; the size alone would not.
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
        QVERIFY(!f.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(f.window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(f.window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.window.windowIcon().isNull());
        // The hot spot is the pixel that counts as the pointer's place. At (5, 0) it is on the top
        // row of the picture, on the black outline checked below.
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(5, 0));
        // A picture of a hand: black outline, white inside, clear around.
        const QImage hand = f.window.cursor().pixmap().toImage();
        QCOMPARE(hand.size(), QSize(32, 32));
        QCOMPARE(hand.pixelColor(5, 0), QColor(Qt::black));
        QCOMPARE(hand.pixelColor(6, 5), QColor(Qt::white));
        // Alpha is compared, not colour: a corner that is not clear would show the cursor as a
        // square block.
        QCOMPARE(hand.pixelColor(0, 0).alpha(), 0);
        auto *directory = f.window.findChild<QLabel *>(QStringLiteral("lblDaohang"));
        QCOMPARE(directory->cursor().hotSpot(), QPoint(5, 0));
        // A widget without a cursor of its own takes its parent's, so an arrow here shows that the
        // button does not inherit the window's hand.
        QCOMPARE(f.controls().cmdQQ->cursor().shape(), Qt::ArrowCursor);
        // No default button: Enter in an input clicks nothing.
        for (QPushButton *button : f.window.findChildren<QPushButton *>()) {
            // Both properties matter: in a dialog an autoDefault button becomes the default as
            // soon as it gets the focus, even if none is default at the start.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // No access keys anywhere.
        for (QAbstractButton *button : f.window.findChildren<QAbstractButton *>())
            QVERIFY(!button->text().contains(QLatin1Char('&')));
        // Labels are checked too, because in Qt an ampersand in a label with a buddy makes an
        // access key just as in a button's text.
        for (QLabel *label : f.window.findChildren<QLabel *>())
            QVERIFY(!label->text().contains(QLatin1Char('&')));
    }

    void startState() {
        WindowFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        QVERIFY(c.fraQQ->isVisible());
        // isHidden asks about the widget's own state, and here it says the panel was closed on
        // purpose, not merely covered by a hidden parent.
        QVERIFY(c.fraWangwang->isHidden());
        QVERIFY(c.fraOther->isHidden());
        QCOMPARE(c.cmbQQ->currentText(), f.settings.DefaultQqNumber);
        // The default number is only text in the editor, not an entry of the list: the text is set
        // while the count stays 0.
        QCOMPARE(c.cmbQQ->count(), 0);
        QVERIFY(c.cmdQchaxun->isEnabled() && c.cmdQliao->isEnabled() && c.cmdQgp->isEnabled());
        QVERIFY(f.visiblePane().navigations.isEmpty());
        // The blank pane is the status frame's own background.
        const QImage pane =
            f.window.findChild<QWidget *>(QStringLiteral("LQWBrowser"))->grab().toImage();
        // The expected colour is read from the frame at run time, so the check holds under
        // whatever palette the style gives.
        const QColor frame = f.window.findChild<QWidget *>(QStringLiteral("fraStatus"))
                                 ->palette()
                                 .color(QPalette::Window);
        QCOMPARE(pane.pixelColor(0, 0), frame);
        // The opposite corner, counted in the image's own pixels: a 121 x 59 pane ends at (120,
        // 58), and at a scale factor of 2 at (241, 117).
        QCOMPARE(pane.pixelColor(pane.width() - 1, pane.height() - 1), frame);
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        QCOMPARE(c.lblTStatus->text(), QStringLiteral("准备ing..."));
        // isVisible would be false for both pictures while the Wangwang panel is closed; isHidden
        // tells which of them will show once it opens.
        QVERIFY(!c.imgThide->isHidden());
        QVERIFY(c.imgTshow->isHidden());
        QVERIFY(c.cmbTaobao->currentText().isEmpty());
        QVERIFY(c.cmdTchaxun->isEnabled() && c.cmdTliao->isEnabled() && c.cmdAlichn->isEnabled());
        // The box itself is the focus widget, not the editor inside it, because an editable
        // QComboBox is its editor's focus proxy.
        QCOMPARE(QApplication::focusWidget(), c.cmbQQ);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        QVERIFY(f.platform.shell.opened.isEmpty());
    }

    // The editor inside each combo box, which has the focus while one types,
    // carries the name of the box's label, as the box does.
    void theFocusedEditorHasItsLabelsName_data() {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("name");
        // The label itself ends in a colon, as controls_data has it; the name read out to the user
        // comes without it.
        QTest::newRow("QQ") << QStringLiteral("cmbQQ")
                            << QStringLiteral("请输入查询的QQ帐号或QQ群号");
        QTest::newRow("Wangwang") << QStringLiteral("cmbTaobao")
                                  << QStringLiteral("请输入查询的旺旺号");
    }
    void theFocusedEditorHasItsLabelsName() {
        QFETCH(QString, combo);
        QFETCH(QString, name);
        WindowFixture f;
        QVERIFY(f.shown);
        auto *box = f.window.findChild<QComboBox *>(combo);
        // lineEdit() is null for a box that cannot be edited, so this check also guards the calls
        // below.
        QVERIFY(box && box->lineEdit());
        box->setFocus();
        // hasFocus follows focus proxies, so the editor counts as focused although the focus was
        // given to the box.
        QVERIFY(box->lineEdit()->hasFocus());
        // Box and editor are separate accessible objects, and naming one does not by itself name
        // the other, so both are asked.
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), name);
        QCOMPARE(QAccessible::queryAccessibleInterface(box->lineEdit())->text(QAccessible::Name),
                 name);
    }

    void panelSwitching_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wangwang") << QStringList{QStringLiteral("cmdWangwang")}
                                  << QStringLiteral("fraWangwang");
        QTest::newRow("other") << QStringList{QStringLiteral("cmdOther")}
                               << QStringLiteral("fraOther");
        // The QQ panel is already open at the start, so this click must leave it as it is.
        QTest::newRow("qq again") << QStringList{QStringLiteral("cmdQQ")}
                                  << QStringLiteral("fraQQ");
        QTest::newRow("there and back")
            << QStringList{QStringLiteral("cmdOther"), QStringLiteral("cmdWangwang"),
                           QStringLiteral("cmdQQ")}
            << QStringLiteral("fraQQ");
        // A second click on the same tab must not act as a toggle that closes the panel.
        QTest::newRow("same tab twice")
            << QStringList{QStringLiteral("cmdOther"), QStringLiteral("cmdOther")}
            << QStringLiteral("fraOther");
    }
    void panelSwitching() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        WindowFixture f;
        QVERIFY(f.shown);
        for (const QString &tab : clicks)
            WindowFixture::click(f.window.findChild<QAbstractButton *>(tab));
        // All three panels are looked at every time, so two open at once fail as surely as none:
        // for fraOther the results must be false, false, true.
        for (const char *frame : {"fraQQ", "fraWangwang", "fraOther"}) {
            const QString name = QString::fromLatin1(frame);
            QCOMPARE(f.window.findChild<QWidget *>(name)->isVisible(), name == shown);
        }
        // Switching touches nothing else.
        QVERIFY(f.visiblePane().navigations.isEmpty());
        // Opening a panel must not ask any service anything; a query starts only from the panel's
        // own buttons.
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        QCOMPARE(f.controls().cmbQQ->currentText(), f.settings.DefaultQqNumber);
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
    }

    void typedTextSurvivesSwitching() {
        WindowFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        // This box starts with the default number, so its text is replaced; the other two inputs
        // start empty and are simply typed into.
        WindowFixture::replaceText(c.cmbQQ, QStringLiteral("42"));
        WindowFixture::click(c.cmdWangwang);
        QTest::keyClicks(c.cmbTaobao->lineEdit(), QStringLiteral("seller"));
        WindowFixture::click(c.cmdOther);
        QTest::keyClicks(c.txtOther, QStringLiteral("bob"));
        // From here each panel is reopened after having been left: QQ, then Other, then Wangwang.
        // An input cleared on hiding or on showing would be caught by the comparisons below.
        WindowFixture::click(c.cmdQQ);
        WindowFixture::click(c.cmdOther);
        WindowFixture::click(c.cmdWangwang);
        QCOMPARE(c.cmbQQ->currentText(), QStringLiteral("42"));
        QCOMPARE(c.cmbTaobao->currentText(), QStringLiteral("seller"));
        QCOMPARE(c.txtOther->text(), QStringLiteral("bob"));
    }

    // The toolkit's own words are the window's language, as the program loads them.
    void toolkitTextsAreChinese() {
        QTranslator texts;
        // Comes before the window, the menu and the message box are made, since they take their
        // texts from the translators installed at that moment.
        speakChineseInTheToolkit(*QCoreApplication::instance(), texts);
        WindowFixture f;
        QVERIFY(f.shown);
        QStringList entries;
        // The caller owns the menu createStandardContextMenu returns, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(f.controls().txtOther->createStandardContextMenu());
        for (QAction *action : menu->actions()) {
            // Only the words are kept. An entry such as "复制(&C)" followed by a tab and its
            // shortcut loses first the part from the tab, then the part from the bracket, and
            // leaves "复制".
            if (!action->isSeparator())
                entries.append(
                    action->text().section(u'\t', 0, 0).section(u'(', 0, 0).remove(u'&'));
        }
        // The box is never shown; its button has its text as soon as it is made.
        QMessageBox box(QMessageBox::Information, QStringLiteral("蓝鹊在线查询器"), QString(),
                        QMessageBox::Ok);
        const QString ok = box.button(QMessageBox::Ok)->text();
        // Done before the comparisons, since a failing one returns at once; the tests after this
        // one then run without the translation.
        QCoreApplication::removeTranslator(&texts);
        QCOMPARE(entries, (QStringList{QStringLiteral("撤消"), QStringLiteral("重做"),
                                       QStringLiteral("剪切"), QStringLiteral("复制"),
                                       QStringLiteral("粘贴"), QStringLiteral("删除"),
                                       QStringLiteral("全选")}));
        QCOMPARE(ok, QStringLiteral("确定"));
    }

    void comboKeepsTextAsTyped() {
        WindowFixture f;
        QVERIFY(f.shown);
        const WindowModel &c = f.controls();
        // Gives the box something to complete to: 123456 begins with the 12 typed next.
        c.cmbQQ->addItem(QStringLiteral("123456"));
        WindowFixture::replaceText(c.cmbQQ, QStringLiteral("12"));
        QCOMPARE(c.cmbQQ->currentText(), QStringLiteral("12")); // no completion to 123456
        // By default an editable QComboBox adds the typed text to its list on Return; the list
        // must still hold its one entry afterwards.
        QTest::keyClick(c.cmbQQ->lineEdit(), Qt::Key_Return);
        QCOMPARE(WindowFixture::items(c.cmbQQ), QStringList{QStringLiteral("123456")});
        QCOMPARE(c.cmbQQ->currentText(), QStringLiteral("12"));
        QVERIFY(f.visiblePane().navigations.isEmpty()); // Enter started nothing
    }

    void spaceClicksTheFocusedButton() {
        WindowFixture f;
        QVERIFY(f.shown);
        // The panel has to be opened first: a button on a hidden panel cannot take the focus the
        // second half needs.
        f.controls().cmdWangwang->setFocus();
        QTest::keyClick(f.controls().cmdWangwang, Qt::Key_Space);
        QVERIFY(f.controls().fraWangwang->isVisible());
        f.controls().cmdTchaxun->setFocus();
        QTest::keyClick(f.controls().cmdTchaxun, Qt::Key_Space);
        // The Wangwang box is empty in a fresh window, so a click that really got through ends in
        // this prompt.
        QCOMPARE(f.infoPrompts(), QStringList{QStringLiteral("请输入旺旺帐号!")});
    }

    // Also run at a scale factor of 2: captions fit and pictures match the screen.
    void captionsFitAndPicturesAreSharp() {
        WindowFixture f;
        QVERIFY(f.shown);
        const qreal ratio = f.window.devicePixelRatioF();
        // Sizes in device-independent pixels, the same at every scale. A PictureBox missing from
        // this map gets an invalid QSize and fails, so a new picture needs an entry here.
        const QMap<QString, QSize> pictureSizes = {{QStringLiteral("LQPic"), {436, 123}},
                                                   {QStringLiteral("imgThide"), {77, 18}},
                                                   {QStringLiteral("imgTshow"), {77, 19}}};
        for (PictureBox *box : f.window.findChildren<PictureBox *>()) {
            const QPixmap picture = box->picture();
            // A picture made for a ratio of 1 would be stretched on a denser screen. At 2, the 77
            // x 18 picture must hold 154 x 36 real pixels.
            QCOMPARE(picture.devicePixelRatio(), ratio);
            QCOMPARE(picture.deviceIndependentSize().toSize(),
                     pictureSizes.value(box->objectName()));
        }
        // Each panel as the user opens it.
        for (QAbstractButton *tab :
             {f.controls().cmdQQ, f.controls().cmdWangwang, f.controls().cmdOther}) {
            WindowFixture::click(tab);
            for (QLabel *label : f.window.findChildren<QLabel *>()) {
                // Controls of closed panels are passed over in this turn and measured when the
                // loop opens their own tab.
                if (!label->isVisible())
                    continue;
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->objectName()));
            }
            for (QAbstractButton *button : f.window.findChildren<QAbstractButton *>()) {
                if (!button->isVisible())
                    continue;
                const int needed = button->fontMetrics().horizontalAdvance(button->text());
                // Strictly less, unlike for labels: a button also draws a border, so a caption
                // exactly as wide as the button would not fit.
                QVERIFY2(needed < button->width(), qPrintable(button->objectName()));
            }
        }
        QCOMPARE(f.window.grab().devicePixelRatio(), ratio);
    }

    // What an input shows is what goes out: invisible controls, pasted or
    // typed, are dropped from it.
    void pastedControlsAreDropped_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        // Controls, bidirectional controls to the last isolate, separators and
        // format characters: zero-width space and joiners, marks of direction,
        // the byte order mark, a soft hyphen, a word joiner, tag characters.
        const QString hostile = QStringLiteral("bob\t\nx\u202Emoc.live") + QChar(u'\0') +
                                QStringLiteral("z\u0085\u007f\u2066\u2067\u2068\u2069\u2028"
                                               "\u2029\u200B\u200C\u200D\u200E\u200F\u061C"
                                               "\uFEFF\u00AD\u2060\U000E0001\U000E0041");
        // What is left of the paste is bob, x, moc.live and z, joined without gaps. All of it is
        // plain ASCII, so the address carries it unescaped.
        QTest::newRow("other") << "cmdOther"
                               << "txtOther"
                               << "cmdMSN" << hostile << "bobxmoc.livez"
                               << "msnim:add?contact=bobxmoc.livez";
        QTest::newRow("wangwang") << "cmdWangwang"
                                  << "cmbTaobao"
                                  << "cmdTliao" << hostile << "bobxmoc.livez"
                                  << "http://wangwang.test:8081/msg.ww?v=2&uid=bobxmoc.livez&s=1";
        // The other default-ignorable characters: a combining grapheme joiner,
        // the Hangul fillers, Khmer inherent vowels, the Mongolian free
        // variation selectors, a reserved one; the variation selectors an
        // emoji needs stay.
        const QString ignorable = QStringLiteral(
            "a\u034F\u115F\u1160\u17B4\u17B5\u180B\u180C\u180D\u180E\u180F\u3164\uFFA0"
            "\uFFF0\U000E0000\U000E0FFFb\u2764\uFE0F\u8FB9\U000E0100");
        // The kept characters go out as percent-encoded UTF-8: U+2764 as E2 9D A4, U+FE0F as EF B8
        // 8F, U+8FB9 as E8 BE B9 and U+E0100 as F3 A0 84 80.
        QTest::newRow("other, default-ignorable")
            << "cmdOther"
            << "txtOther"
            << "cmdSkype" << ignorable << QStringLiteral("ab\u2764\uFE0F\u8FB9\U000E0100")
            << QStringLiteral("callto://ab%E2%9D%A4%EF%B8%8F%E8%BE%B9%F3%A0%84%80");
        // The digits on both sides of the dropped characters close up: 12, 3 and 4 become 1234,
        // which is a number a chat can be opened with.
        QTest::newRow("qq")
            << "cmdQQ"
            << "cmbQQ"
            << "cmdQliao" << QStringLiteral("12\t3\u202E4\r") << "1234"
            << "http://qq-presence.test/msgrd?V=1&Uin=1234&Site=maker.test&Menu=yes";
    }
    void pastedControlsAreDropped() {
        QFETCH(QString, tab);
        QFETCH(QString, input);
        QFETCH(QString, button);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        WindowFixture f;
        QVERIFY(f.shown);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(tab));
        QLineEdit *edit = f.lineOf(input);
        QVERIFY(edit);
        QVERIFY(WindowFixture::paste(edit, pasted));
        // The box is compared before the button is pressed: dropping the characters only from the
        // address would leave the user looking at something else than what is sent.
        QCOMPARE(edit->text(), shown);
        // And typed one by one, the same.
        edit->clear();
        // Typing reaches the editor one character at a time and pasting all at once, so a filter
        // that sat on one of the two ways would fail the other.
        WindowFixture::type(edit, pasted);
        QCOMPARE(edit->text(), shown);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        // The lists of both panes are joined because the rows use different ones; the comparison
        // then also demands that nothing but this one address went out.
        QStringList all = f.hiddenPane().navigations + f.visiblePane().navigations;
        QCOMPARE(all, QStringList{sent});
    }

    // A paste longer than an input holds is cut at a character, never inside one.
    void aLongPasteKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prefix"); // of the address, before the account
        QTest::addColumn<QString>("suffix"); // after it
        QTest::addColumn<QString>("charset");
        QTest::newRow("msn, utf-8") << "cmdOther"
                                    << "txtOther"
                                    << "cmdMSN"
                                    << "msnim:add?contact=" << QString() << "UTF-8";
        // The same characters in a second encoding: a cut made by counting bytes or units would
        // fall differently here than in UTF-8.
        QTest::newRow("wangwang, gb18030") << "cmdWangwang"
                                           << "cmbTaobao"
                                           << "cmdTliao"
                                           << "http://wangwang.test:8081/msg.ww?v=2&uid="
                                           << "&s=1"
                                           << "GB18030";
        // A chat needs a QQ number, so nothing goes out; the box still holds whole characters.
        QTest::newRow("qq") << "cmdQQ"
                            << "cmbQQ"
                            << "cmdQliao" << QString() << QString() << QString();
    }
    void aLongPasteKeepsWholeCharacters() {
        QFETCH(QString, tab);
        QFETCH(QString, input);
        QFETCH(QString, button);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(QString, charset);
        WindowFixture f;
        QVERIFY(f.shown);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(tab));
        QLineEdit *edit = f.lineOf(input);
        QVERIFY(edit);
        QString emoji;
        // Each emoji is two UTF-16 units, 80000 in all. QLineEdit's default limit is 32767, an odd
        // number, so a plain cut there would leave half a pair at the end.
        for (int i = 0; i < 40000; ++i)
            emoji += QStringLiteral("😀");
        QVERIFY(WindowFixture::paste(edit, emoji));
        const QString shown = edit->text();
        QVERIFY(!shown.isEmpty());
        // With nothing but pairs in the text, an odd length means a split character.
        QCOMPARE(shown.size() % 2, 0);
        // An even length alone could hide a loss in the middle, so the text must also be an
        // unbroken beginning of what was pasted.
        QCOMPARE(shown, QString(emoji.left(shown.size())));
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        const QStringList all = f.hiddenPane().navigations + f.visiblePane().navigations;
        // An empty prefix marks the row from which no address may go out; there is then nothing to
        // decode.
        if (prefix.isEmpty()) {
            QVERIFY2(all.isEmpty(), qPrintable(all.join(u' ').left(200)));
            return;
        }
        QCOMPARE(all.size(), 1);
        const QString sent = all.first();
        QVERIFY(sent.startsWith(prefix));
        QVERIFY(sent.endsWith(suffix));
        // The account is what remains between prefix and suffix. For a message with "&s=1" behind
        // it, the last four characters are left off.
        const QString account =
            sent.mid(prefix.size(), sent.size() - prefix.size() - suffix.size());
        // Chosen by name because GB18030 has no value in QStringConverter's own list of encodings;
        // Qt gets it from ICU. Decoding by the wrong charset would give an error or other text.
        QStringDecoder decoder(qPrintable(charset));
        const QString received = decoder(QByteArray::fromPercentEncoding(account.toLatin1()));
        QVERIFY(!decoder.hasError());
        QCOMPARE(received.size() % 2, 0);
        QCOMPARE(received, QString(emoji.left(received.size())));
        // Ties the address to the box: the service receives exactly what the user sees, with no
        // second, unseen cut on the way out.
        QCOMPARE(received, edit->text());
    }

    // With one panel shown, the controls of the hidden panels are skipped.
    void tabOrder_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("expected");
        // Only what a person can see and use: no hidden box, pane or banner.
        const QStringList tabs = {QStringLiteral("cmdQQ"), QStringLiteral("cmdWangwang"),
                                  QStringLiteral("cmdOther"), QStringLiteral("cmdAbout")};
        // The first control is repeated at the end to show that the focus comes round: four
        // controls of the panel, four tabs and the first again make nine stops.
        QTest::newRow("qq") << QStringLiteral("cmdQQ")
                            << QStringList{QStringLiteral("cmbQQ"), QStringLiteral("cmdQchaxun"),
                                           QStringLiteral("cmdQliao"), QStringLiteral("cmdQgp")} +
                                   tabs + QStringList{QStringLiteral("cmbQQ")};
        QTest::newRow("wangwang") << QStringLiteral("cmdWangwang")
                                  << QStringList{QStringLiteral("cmbTaobao"),
                                                 QStringLiteral("cmdTchaxun"),
                                                 QStringLiteral("cmdTliao"),
                                                 QStringLiteral("cmdAlichn")} +
                                         tabs + QStringList{QStringLiteral("cmbTaobao")};
        QTest::newRow("other") << QStringLiteral("cmdOther")
                               << QStringList{QStringLiteral("txtOther"), QStringLiteral("cmdMSN"),
                                              QStringLiteral("cmdYahoo"),
                                              QStringLiteral("cmdSkype")} +
                                      tabs + QStringList{QStringLiteral("txtOther")};
    }
    void tabOrder() {
        QFETCH(QString, tab);
        QFETCH(QStringList, expected);
        WindowFixture f;
        QVERIFY(f.shown);
        // click() from code leaves the focus where it was, so the walk's start is set separately
        // on the next line.
        f.window.findChild<QAbstractButton *>(tab)->click();
        f.window.findChild<QWidget *>(expected.first())->setFocus();
        QStringList walked;
        // Each turn notes the focus before pressing Tab, so nine turns give nine names; where the
        // last Tab leads is not looked at.
        for (int i = 0; i < expected.size(); ++i) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            // Should the focus be reported on the editor inside a combo box, it counts as the box,
            // whose name the expected lists use.
            if (focused->parentWidget() && qobject_cast<QComboBox *>(focused->parentWidget()))
                focused = focused->parentWidget();
            walked.append(focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(walked, expected);
    }

    // A pointer that rests on a button whose click needs a page, or keyboard
    // focus that reaches one, gets that pane ready; passing over it, or any
    // other button, does not.
    void reachingForAPageGetsItReady_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("visiblePane");
        QTest::newRow("chat") << QStringLiteral("cmdQQ") << QStringLiteral("cmdQliao") << true;
        QTest::newRow("message") << QStringLiteral("cmdWangwang") << QStringLiteral("cmdTliao")
                                 << false;
        QTest::newRow("trade message")
            << QStringLiteral("cmdWangwang") << QStringLiteral("cmdAlichn") << false;
    }
    void reachingForAPageGetsItReady() {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(bool, visiblePane);
        WindowFixture f;
        QVERIFY(f.shown);
        f.window.findChild<QAbstractButton *>(tab)->click();
        // The row tells which pane serves the button; the other one is watched too, so that
        // preparing both would fail.
        test::FakePane &pane = visiblePane ? f.visiblePane() : f.hiddenPane();
        test::FakePane &other = visiblePane ? f.hiddenPane() : f.visiblePane();
        auto *target = f.window.findChild<QAbstractButton *>(button);
        const auto enter = [](QWidget *widget) {
            // Sent straight to the widget, without moving a real pointer, so the result does not
            // depend on where the desktop's pointer happens to be.
            QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(widget, &event);
        };
        const auto leave = [](QWidget *widget) {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &event);
        };
        // Over every other button, and over this one for less than the rest.
        for (QAbstractButton *passed : f.window.findChildren<QAbstractButton *>()) {
            // The other page buttons are left out along with the target, so any preparation
            // counted in this loop would come from a button that needs no page.
            if (passed == target || passed->objectName() == u"cmdQliao" ||
                passed->objectName() == u"cmdTliao" || passed->objectName() == u"cmdAlichn")
                continue;
            enter(passed);
            QTest::qWait(0);
            leave(passed);
        }
        // The rest is 150 ms: a pointer that passes in 100 ms is not at rest.
        enter(target);
        QTest::qWait(100);
        leave(target);
        // By now 400 ms have passed since the pointer came, well over the 150 ms rest, so a timer
        // that leaving had not stopped would have fired and been counted.
        QTest::qWait(300);
        QCOMPARE(pane.prepared, 0);
        // At rest on it, and soon ready: a rest twice as long is too long.
        enter(target);
        // Counted from a new start: the 100 ms spent here before must not be added. 250 ms leaves
        // 100 ms to spare over the rest and stays short of twice its length.
        QTest::qWait(250);
        QCOMPARE(pane.prepared, 1);
        // Ends the rest before the focus is tried, so that the next count can come from the focus
        // alone.
        leave(target);
        // Focus reaching it.
        target->setFocus(Qt::TabFocusReason);
        // The count runs on from 1. There is no wait before this check, so focus must prepare the
        // pane at once, without the pointer's delay.
        QCOMPARE(pane.prepared, 2);
        QCOMPARE(other.prepared, 0);
    }
};

#include "test_window.moc"

// The runner's result is the exit status, by which whatever started the tests learns whether they
// passed.
int main(int argc, char *argv[]) {
    return lanque::test::run<TestWindow>(argc, argv);
}
