#pragma once

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace lanque {

// The named controls of the window that the panel logic reads and writes.
struct WindowModel {
    QWidget *frmCX = nullptr;

    QGroupBox *fraQQ = nullptr;
    QGroupBox *fraWangwang = nullptr;
    QGroupBox *fraOther = nullptr;
    QAbstractButton *cmdQQ = nullptr;
    QAbstractButton *cmdWangwang = nullptr;
    QAbstractButton *cmdOther = nullptr;

    QAbstractButton *cmdAbout = nullptr;
    QLabel *lblAD = nullptr; // links: the window reports their clicks
    QLabel *lblDaohang = nullptr;

    QComboBox *cmbQQ = nullptr;
    QLineEdit *txtQqun = nullptr;
    QAbstractButton *cmdQchaxun = nullptr;
    QAbstractButton *cmdQliao = nullptr;
    QAbstractButton *cmdQgp = nullptr;
    QWidget *LQWBrowser = nullptr; // where the visible pane shows what it loads

    QComboBox *cmbTaobao = nullptr;
    QAbstractButton *cmdTchaxun = nullptr;
    QAbstractButton *cmdTliao = nullptr;
    QAbstractButton *cmdAlichn = nullptr;
    QLabel *lblTStatus = nullptr;
    QWidget *imgThide = nullptr;
    QWidget *imgTshow = nullptr;
    QLabel *lblTRemind = nullptr; // a link: the window reports its clicks

    QLineEdit *txtOther = nullptr;
    QAbstractButton *cmdMSN = nullptr;
    QAbstractButton *cmdYahoo = nullptr;
    QAbstractButton *cmdSkype = nullptr;
};

// Puts `text` into an editable combo box the way typing does: its change
// handling runs even when the text was already there.
void assignComboText(QComboBox *combo, const QString &text);

// The buttons of a panel are enabled while its combo box holds any text, and
// follow every change of it.
void enableWhileFilled(QComboBox *combo, std::initializer_list<QAbstractButton *> buttons);

} // namespace lanque
