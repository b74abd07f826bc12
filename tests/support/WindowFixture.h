#pragma once

#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "tests/support/ControlActions.h"
#include "tests/support/FakePlatform.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace lanque::test {

// The real window on fake platform services, shown and active. A test checks
// `shown` first: a failed set-up stops it.
struct WindowFixture : ControlActions {
    WindowFixture() {
        window.show();
        window.activateWindow();
        shown = QTest::qWaitForWindowActive(&window);
    }

    const WindowModel &controls() const { return window.model(); }
    FakePane &visiblePane() { return *platform.visiblePane; }
    FakePane &hiddenPane() { return *platform.hiddenPane; }
    QStringList infoPrompts() const { return platform.infoBoxes.prompts(); }
    // The line one types into in the input `name`: a text box, or a combo box's line.
    QLineEdit *lineOf(const QString &name) const {
        QWidget *input = window.findChild<QWidget *>(name);
        if (auto *combo = qobject_cast<QComboBox *>(input))
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(input);
    }

    EndpointSettings settings = testSettings();
    FakePlatform platform;
    frmCX window;
    WindowWiring wiring{window, settings, platform};
    bool shown = false;
};

} // namespace lanque::test
