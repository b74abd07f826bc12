#pragma once

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace lanque::test {

// What a person does to the window's controls, as a person does it.
struct ControlActions {
    static QStringList items(const QComboBox *combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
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
};

} // namespace lanque::test
