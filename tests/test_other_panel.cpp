#include "tests/support/HandOffCases.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"
#include "widgets/ClickableLabel.h"

using namespace lanque;
using test::WindowFixture;

class TestOtherPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyAccountHasTheButtonsOwnMessage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("msn") << "cmdMSN"
                             << "请输入MSN帐号!";
        QTest::newRow("yahoo") << "cmdYahoo"
                               << "请输入YAHOO帐号!";
        QTest::newRow("skype") << "cmdSkype"
                               << "请输入Tom-Skype帐号!";
    }
    void emptyAccountHasTheButtonsOwnMessage() {
        QFETCH(QString, button);
        QFETCH(QString, message);
        WindowFixture f;
        QVERIFY(f.shown);
        WindowFixture::click(f.controls().cmdOther);
        // The button column is looked up as a Qt object name, so it must match the window's
        // exactly.
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        // Comparing with a one-element list also fails on a repeated prompt. A mismatch leaves the
        // test here, so first() below never meets an empty list.
        QCOMPARE(f.infoPrompts(), QStringList{message});
        QCOMPARE(f.platform.infoBoxes.shown.first().title, QStringLiteral("蓝鹊在线查询器"));
        QCOMPARE(QApplication::focusWidget(), f.controls().txtOther);
        QVERIFY(f.hiddenPane().navigations.isEmpty());
    }

    // The shared rows must supply the button, account and address columns fetched below.
    void accountIsHandedOverAsBuilt_data() { test::addMessengerAccountRows(); }
    void accountIsHandedOverAsBuilt() {
        QFETCH(QString, button);
        QFETCH(QString, account);
        QFETCH(QString, address);
        WindowFixture f;
        QVERIFY(f.shown);
        WindowFixture::click(f.controls().cmdOther);
        WindowFixture::type(f.controls().txtOther, account);
        WindowFixture::click(f.window.findChild<QAbstractButton *>(button));
        QCOMPARE(f.hiddenPane().navigations, QStringList{address});
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
        QCOMPARE(f.controls().txtOther->text(), account);
        QCOMPARE(f.controls().lblTStatus->text(), QStringLiteral("准备ing..."));
    }

    void headerLinksOpenTheirPageOnce_data() { test::addHeaderLinkRows(); }
    void headerLinksOpenTheirPageOnce() {
        QFETCH(QString, control);
        QFETCH(QString, page);
        WindowFixture f;
        QVERIFY(f.shown);
        auto *widget = f.window.findChild<QWidget *>(control);
        // Taken before the click, as the later comparison needs the untouched text.
        const QString textBefore = f.controls().cmbQQ->currentText();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCOMPARE(f.platform.shell.opened, QStringList{page});
        // Nothing else in the window changes.
        QVERIFY(f.controls().fraQQ->isVisible());
        QCOMPARE(f.controls().cmbQQ->currentText(), textBefore);
        QVERIFY(f.visiblePane().navigations.isEmpty());
        QVERIFY(f.hiddenPane().navigations.isEmpty());
        QVERIFY(f.platform.infoBoxes.shown.isEmpty());
    }

    void aPressOutsideTheLabelIsNoClick() {
        WindowFixture f;
        QVERIFY(f.shown);
        auto *label = f.controls().lblDaohang;
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
        // Positions are relative to the label, so (-5, -5) lies above and left of it. The label
        // still receives this release and has to judge the position itself.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(f.platform.shell.opened.isEmpty());
    }
};

#include "test_other_panel.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestOtherPanel>(argc, argv);
}
