#pragma once

#include "panels/WindowModel.h"
#include "panels/WindowPanels.h"
#include "tests/support/ControlActions.h"
#include "tests/support/FakePlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lanque::test {

// The window's controls, bare: plain widgets with the window's names and the
// editable lists' policies, in one widget that stands for the window, without
// its layout, looks or start-up.
inline WindowModel bareModel(QWidget &window) {
    WindowModel m;
    m.frmCX = &window;
    window.setObjectName(QStringLiteral("frmCX"));
    const auto make = [&window]<class Control>(Control *control, const char *name) {
        control->setParent(&window);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    };
    const auto button = [&](const char *name) { return make(new QPushButton, name); };
    const auto list = [&](const char *name) {
        auto *combo = make(new QComboBox, name);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setDuplicatesEnabled(true);
        return combo;
    };
    m.fraQQ = make(new QGroupBox, "fraQQ");
    m.fraWangwang = make(new QGroupBox, "fraWangwang");
    m.fraOther = make(new QGroupBox, "fraOther");
    m.cmdQQ = button("cmdQQ");
    m.cmdWangwang = button("cmdWangwang");
    m.cmdOther = button("cmdOther");
    m.cmdAbout = button("cmdAbout");
    m.lblAD = make(new QLabel, "lblAD");
    m.lblDaohang = make(new QLabel, "lblDaohang");
    m.cmbQQ = list("cmbQQ");
    m.txtQqun = make(new QLineEdit, "txtQqun");
    m.txtQqun->hide();
    m.cmdQchaxun = button("cmdQchaxun");
    m.cmdQliao = button("cmdQliao");
    m.cmdQgp = button("cmdQgp");
    m.LQWBrowser = make(new QWidget, "LQWBrowser");
    m.cmbTaobao = list("cmbTaobao");
    m.cmdTchaxun = button("cmdTchaxun");
    m.cmdTliao = button("cmdTliao");
    m.cmdAlichn = button("cmdAlichn");
    m.lblTStatus = make(new QLabel, "lblTStatus");
    m.imgThide = make(new QWidget, "imgThide");
    m.imgTshow = make(new QWidget, "imgTshow");
    m.lblTRemind = make(new QLabel, "lblTRemind");
    m.txtOther = make(new QLineEdit, "txtOther");
    m.cmdMSN = button("cmdMSN");
    m.cmdYahoo = button("cmdYahoo");
    m.cmdSkype = button("cmdSkype");
    return m;
}

// The panels on a bare model and fake services, loaded as the window loads
// them, shown and active. A test checks `shown` first: a failed set-up stops it.
struct PanelFixture : ControlActions {
    PanelFixture() {
        panels.load();
        model.cmbQQ->setFocus();
        window.show();
        window.activateWindow();
        shown = QTest::qWaitForWindowActive(&window);
    }

    const WindowModel &controls() const { return model; }
    FakePane &visiblePane() { return *platform.visiblePane; }
    FakePane &hiddenPane() { return *platform.hiddenPane; }
    QStringList infoPrompts() const { return platform.infoBoxes.prompts(); }
    EndpointSettings settings = testSettings();
    FakePlatform platform;
    QWidget window;
    WindowModel model = bareModel(window);
    WindowPanels panels{model, settings, platform};
    bool shown = false;
};

// Runs one test object in a bare application: the panels need no more.
template <class TestObject> int runPanels(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TestObject tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace lanque::test
