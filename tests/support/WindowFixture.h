#pragma once

#include "app/frmCX.h"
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
struct WindowFixture {
    WindowFixture() {
        window.show();
        window.activateWindow();
        shown = QTest::qWaitForWindowActive(&window);
    }

    const WindowModel &controls() const { return window.model(); }
    FakePane &visiblePane() { return *platform.visiblePane; }
    FakePane &hiddenPane() { return *platform.hiddenPane; }
    QStringList infoPrompts() const {
        QStringList prompts;
        for (const auto &box : platform.infoBoxes.shown)
            prompts.append(box.prompt);
        return prompts;
    }
    static QStringList items(const QComboBox *combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The line one types into in the input `name`: a text box, or a combo box's line.
    QLineEdit *lineOf(const QString &name) const {
        QWidget *input = window.findChild<QWidget *>(name);
        if (auto *combo = qobject_cast<QComboBox *>(input))
            return combo->lineEdit();
        return qobject_cast<QLineEdit *>(input);
    }
    // Types any text, one key press a character (QTest::keyClicks takes Latin-1 only).
    static void type(QWidget *input, const QString &text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }
    // Empties `input` and pastes `text` into it from the clipboard, as a user
    // would; false when the clipboard did not take the text.
    static bool paste(QLineEdit *input, const QString &text) {
        input->clear();
        QGuiApplication::clipboard()->setText(text);
        if (QGuiApplication::clipboard()->text() != text)
            return false;
        input->setFocus();
        QTest::keySequence(input, QKeySequence::Paste);
        return true;
    }
    static void replaceText(QComboBox *combo, const QString &text) {
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        type(combo->lineEdit(), text);
    }

    EndpointSettings settings = testSettings();
    FakePlatform platform;
    frmCX window{settings, platform};
    bool shown = false;
};

} // namespace lanque::test
