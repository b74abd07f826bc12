#include "app/frmCX.h"
#include "panels/WindowPanels.h"
#include "panels/WindowTexts.h"

#include "app/Accessibility.h"
#include "desktop/WindowHints.h"
#include "resources/Fonts.h"
#include "resources/Pictures.h"
#include "widgets/ClickableLabel.h"
#include "widgets/PictureBox.h"
#include "widgets/SendableText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QWindow>
#include <array>

namespace lanque {

namespace {

// Layout is given in twips; 15 twips make one device-independent pixel.
int px(int twips) {
    return qRound(twips / 15.0);
}

QRect twips(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

template <class Control> Control *place(QWidget *container, const char *name, QRect geometry) {
    auto *control = new Control(container);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

void setTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A fallback font may set a caption wider than the named one would; a label
// then grows to the right rather than cut its text off. Done for a panel when
// it is first shown: measuring text is a good part of the start-up.
void fitCaptions(QWidget *container) {
    for (QLabel *caption : container->findChildren<QLabel *>()) {
        if (!caption->text().isEmpty() && caption->alignment().testFlag(Qt::AlignLeft) &&
            caption->sizeHint().width() > caption->width())
            caption->resize(caption->sizeHint().width(), caption->height());
    }
}

// A screen reader names an input by the label beside it.
void nameInputAfterItsLabel(QLabel *label, QWidget *input) {
    label->setBuddy(input);
    QString name = label->text();
    if (name.endsWith(u':') || name.endsWith(u'：'))
        name.chop(1);
    input->setAccessibleName(name);
    // The editor inside a combo box is what takes the focus: it is named too.
    if (auto *combo = qobject_cast<QComboBox *>(input); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

QPushButton *button(QWidget *container, const char *name, QRect geometry, const QString &caption) {
    auto *control = place<QPushButton>(container, name, geometry);
    control->setText(caption);
    control->setAutoDefault(false);
    control->setDefault(false);
    return control;
}

// Moves `child` down into `frame`'s contents area, below its caption, as far
// as it lies above it, and lengthens the frame if it then reaches past the
// bottom: the caption's height is the font's, which the layout's twips cannot
// know.
void keepInsideContents(QGroupBox *frame, QWidget *child) {
    const QRect contents = contentsAreaOf(frame);
    if (child->y() < contents.top())
        child->move(child->x(), contents.top());
    if (const int past = child->geometry().bottom() - contents.bottom(); past > 0)
        frame->resize(frame->width(), frame->height() + past);
}

QGroupBox *frame(QWidget *container, const char *name, QRect geometry, const QString &caption) {
    auto *control = place<QGroupBox>(container, name, geometry);
    control->setTitle(caption);
    // Otherwise a frame inside a frame is named after the outer one.
    control->setAccessibleName(caption);
    return control;
}

QLabel *label(QWidget *container, const char *name, QRect geometry, const QString &caption) {
    auto *control = place<QLabel>(container, name, geometry);
    control->setText(caption);
    return control;
}

QComboBox *editableCombo(QWidget *container, const char *name, QRect geometry) {
    auto *control = place<QComboBox>(container, name, geometry);
    control->setEditable(true);
    control->setValidator(new SendableText(control));
    // Only the program adds to the list, and the text stays as typed.
    control->setInsertPolicy(QComboBox::NoInsert);
    control->setCompleter(nullptr);
    control->setDuplicatesEnabled(true);
    return control;
}

PictureBox *picture(QWidget *container, const char *name, QRect geometry, PictureBox::Draw draw) {
    auto *control = new PictureBox(std::move(draw), container);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace

QRect contentsAreaOf(const QGroupBox *frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                          frame);
}

namespace {

// The Fusion style draws every frame's border from a PNG of its own. Read with
// the image-format plugins in reach, that file makes Qt load and ask each of
// them (GIF, JPEG with libjpeg, ICO) before its built-in PNG reader: some
// 3 ms before the first frame, for pictures only a presence answer brings.
// Read once with no plugin in reach, it waits in the pixmap cache, where
// the style's every paint finds it; the plugins are back in reach at once.
void readTheFramesPictureWithoutPlugins(const QStyle &style) {
    if (style.name() != u"fusion")
        return;
    const QStringList pluginPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    (void)QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    QCoreApplication::setLibraryPaths(pluginPaths);
}

} // namespace

frmCX::frmCX(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    readTheFramesPictureWithoutPlugins(*style());
    installAccessibleRoles();
    setObjectName(QStringLiteral("frmCX"));
    setWindowTitle(texts::WindowTitle);
    setWindowIcon(pictures::windowIcon());
    setFont(fonts::song(9));
    setFixedSize(px(5475), px(5370));
    setCursor(pictures::pointingCursor());

    buildControls();
    setTabOrder();
    switchPanels();
}

frmCX::~frmCX() = default;

void frmCX::buildControls() {
    m_model.frmCX = this;
    buildHeader();
    buildOtherPanel();
    buildHiddenPaneSpot();
    buildWangwangPanel();
    buildQqPanel();
    // The window's own cursor is for its bare surface; the controls keep theirs.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setCursor(Qt::ArrowCursor);
}

// The banner, its links, the About button and the three panel buttons.
void frmCX::buildHeader() {
    WindowModel &m = m_model;
    m.cmdAbout = button(this, "cmdAbout", twips(4440, 1320, 975, 375), texts::AboutCaption);
    m.cmdAbout->setToolTip(texts::AboutTip);

    auto *banner = picture(this, "LQPic", twips(0, 0, 5535, 1215), pictures::banner);
    m.lblAD = place<ClickableLabel>(banner, "lblAD", twips(4680, 400, 855, 255));
    m.lblAD->setText(texts::AdCaption);
    setTextColour(m.lblAD, QColor(0xff, 0xff, 0xff));
    m.lblAD->setToolTip(texts::AdTip);
    m.lblDaohang = place<ClickableLabel>(banner, "lblDaohang", twips(4680, 120, 855, 255));
    m.lblDaohang->setText(texts::DirectoryCaption);
    setTextColour(m.lblDaohang, QColor(0xff, 0x80, 0x00));
    m.lblDaohang->setCursor(pictures::pointingCursor());
    m.lblDaohang->setToolTip(texts::DirectoryTip);
    auto *lblFor = label(banner, "lblFor", twips(840, 720, 4455, 255), texts::Slogan);
    setTextColour(lblFor, lblFor->palette().color(QPalette::HighlightedText));
    lblFor->setFont(fonts::song(9));
    auto *lblLQ = label(banner, "lblLQ", twips(480, 240, 3255, 495), texts::WindowTitle);
    setTextColour(lblLQ, QColor(0xe0, 0xe0, 0xe0));
    QFont title = fonts::hei(18);
    title.setBold(true);
    lblLQ->setFont(title);

    m.cmdOther = button(this, "cmdOther", twips(2280, 1320, 975, 375), texts::OtherTab);
    m.cmdWangwang = button(this, "cmdWangwang", twips(1200, 1320, 1095, 375), texts::WangwangTab);
    m.cmdQQ = button(this, "cmdQQ", twips(120, 1320, 1095, 375), texts::QqTab);

    banner->setAccessibleName(texts::WindowTitle);
    fitCaptions(banner);
}

// The other messengers' panel.
void frmCX::buildOtherPanel() {
    WindowModel &m = m_model;
    m.fraOther = frame(this, "fraOther", twips(120, 1800, 5295, 3495), texts::OtherFrame);
    m.txtOther = place<QLineEdit>(m.fraOther, "txtOther", twips(1200, 720, 2775, 285));
    m.txtOther->setValidator(new SendableText(m.txtOther));
    m.txtOther->setAlignment(Qt::AlignCenter);
    auto *fraCaozuo =
        frame(m.fraOther, "fraCaozuo", twips(120, 1320, 5055, 2055), texts::ActionsFrame);
    m.cmdSkype = button(fraCaozuo, "cmdSkype", twips(2520, 1320, 2295, 375), texts::SkypeButton);
    m.cmdYahoo = button(fraCaozuo, "cmdYahoo", twips(2520, 720, 2295, 375), texts::YahooButton);
    auto *cmdMSN = place<QToolButton>(fraCaozuo, "cmdMSN", twips(240, 720, 2055, 975));
    cmdMSN->setText(texts::MsnButton);
    cmdMSN->setIcon(QIcon(pictures::msnIcon(2)));
    cmdMSN->setIconSize(QSize(20, 20));
    cmdMSN->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdMSN->setFocusPolicy(Qt::StrongFocus);
    m.cmdMSN = cmdMSN;
    label(m.fraOther, "lblexp", twips(4080, 720, 1095, 255), texts::OtherExample);
    auto *lblOther = label(m.fraOther, "lblOther", twips(480, 360, 1575, 255), texts::OtherPrompt);

    nameInputAfterItsLabel(lblOther, m.txtOther);
}

// Below the client area: the hidden pane never shows, whatever it loads.
void frmCX::buildHiddenPaneSpot() {
    auto *hiddenPaneSpot = place<QWidget>(this, "LQWBrowser1", twips(2520, 6360, 1935, 1575));
    // Nobody sees it, so it takes no focus either, and a screen reader is
    // not told that it shows: it has no place on the screen.
    hiddenPaneSpot->setFocusPolicy(Qt::NoFocus);
    hiddenPaneSpot->hide();

    hiddenPaneSpot->setAccessibleName(texts::HiddenPaneName);
}

// The Wangwang panel and its status frame.
void frmCX::buildWangwangPanel() {
    WindowModel &m = m_model;
    m.fraWangwang = frame(this, "fraWangwang", twips(120, 1800, 5295, 3495), texts::WangwangFrame);
    m.cmdAlichn =
        button(m.fraWangwang, "cmdAlichn", twips(3240, 1560, 1695, 375), texts::TradeMessageButton);
    m.cmdTliao = button(m.fraWangwang, "cmdTliao", twips(1800, 1560, 1335, 375),
                        texts::WangwangMessageButton);
    m.cmdTchaxun =
        button(m.fraWangwang, "cmdTchaxun", twips(360, 1560, 1335, 375), texts::QueryButton);
    m.cmbTaobao = editableCombo(m.fraWangwang, "cmbTaobao", twips(1440, 960, 2415, 315));
    auto *fraTaobao =
        frame(m.fraWangwang, "fraTaobao", twips(360, 2280, 4575, 1095), texts::StatusFrame);
    m.imgThide =
        picture(fraTaobao, "imgThide", twips(1680, 360, 1155, 270), pictures::offlineBadge);
    m.imgTshow = picture(fraTaobao, "imgTshow", twips(1680, 360, 1155, 285), pictures::onlineBadge);
    m.lblTStatus = label(fraTaobao, "lblTStatus", twips(1080, 720, 2415, 255), QString());
    m.lblTStatus->setAlignment(Qt::AlignCenter);
    // Beside the badges, where nothing else stands: shown after an offline answer.
    auto *remind = place<ClickableLabel>(fraTaobao, "lblTRemind", twips(3120, 360, 1215, 255));
    QFont underlined = remind->font();
    underlined.setUnderline(true);
    remind->setFont(underlined);
    setTextColour(remind, remind->palette().color(QPalette::Link));
    remind->setCursor(pictures::pointingCursor());
    remind->setFocusPolicy(Qt::StrongFocus);
    remind->hide();
    m.lblTRemind = remind;
    auto *lblTL = label(m.fraWangwang, "lblTL", twips(360, 480, 2535, 255), texts::WangwangPrompt);

    m.imgThide->setAccessibleName(texts::OfflineBadgeName);
    m.imgTshow->setAccessibleName(texts::OnlineBadgeName);
    nameInputAfterItsLabel(lblTL, m.cmbTaobao);
}

// The QQ panel and its status pane.
void frmCX::buildQqPanel() {
    WindowModel &m = m_model;
    m.fraQQ = frame(this, "fraQQ", twips(120, 1800, 5295, 3495), texts::QqFrame);
    // Below the frame's lower edge: holds the group address prefix, never seen,
    // so nobody can focus it or type into it unseen; the program writes it.
    m.txtQqun = place<QLineEdit>(m.fraQQ, "txtQqun", twips(1560, 4200, 2895, 285));
    // Below the frame's lower edge: never seen, so not said to show either.
    m.txtQqun->setFocusPolicy(Qt::NoFocus);
    m.txtQqun->hide();
    m.txtQqun->setReadOnly(true);
    m.cmdQgp = button(m.fraQQ, "cmdQgp", twips(3360, 1320, 1335, 375), texts::JoinGroupButton);
    m.cmdQliao = button(m.fraQQ, "cmdQliao", twips(2160, 1320, 1095, 375), texts::QqChatButton);
    m.cmdQchaxun = button(m.fraQQ, "cmdQchaxun", twips(600, 1320, 1455, 375), texts::QueryButton);
    auto *fraStatus = frame(m.fraQQ, "fraStatus", twips(720, 2040, 3855, 1275), texts::StatusFrame);
    m.LQWBrowser = place<QWidget>(fraStatus, "LQWBrowser", twips(840, 240, 1815, 880));
    // What the pane shows lies inside the frame, not over its caption's line.
    keepInsideContents(fraStatus, m.LQWBrowser);
    // No background of its own: the pane shows on the frame like a picture on
    // the window. It shows no focus, so Tab passes it by.
    m.LQWBrowser->setFocusPolicy(Qt::NoFocus);
    m.cmbQQ = editableCombo(m.fraQQ, "cmbQQ", twips(1440, 840, 2415, 315));
    auto *lblQL = label(m.fraQQ, "lblQL", twips(360, 480, 2535, 255), texts::QqPrompt);
    lblQL->setToolTip(texts::QqPromptTip);

    m.LQWBrowser->setAccessibleName(texts::QqStatusName);
    m.txtQqun->setAccessibleName(texts::GroupAddressName);
    nameInputAfterItsLabel(lblQL, m.cmbQQ);
}

void frmCX::switchPanels() {
    connect(m_model.cmdQQ, &QAbstractButton::clicked, this, [this] { showPanel(m_model.fraQQ); });
    connect(m_model.cmdWangwang, &QAbstractButton::clicked, this,
            [this] { showPanel(m_model.fraWangwang); });
    connect(m_model.cmdOther, &QAbstractButton::clicked, this,
            [this] { showPanel(m_model.fraOther); });
}

void frmCX::setTabOrder() {
    // The window's tab table, without the stops nobody can see: the group
    // prefix box, the panes and the banner.
    const char *const order[] = {
        "cmbQQ",    "cmdQchaxun", "cmdQliao",    "cmdQgp",   "cmbTaobao", "cmdTchaxun",
        "cmdTliao", "cmdAlichn",  "lblTRemind",  "txtOther", "cmdMSN",    "cmdYahoo",
        "cmdSkype", "cmdQQ",      "cmdWangwang", "cmdOther", "cmdAbout",
    };
    QWidget *previous = nullptr;
    for (const char *name : order) {
        auto *next = findChild<QWidget *>(QString::fromLatin1(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void frmCX::Load(WindowPanels &panels) {
    panels.load();
    showPanel(m_model.fraQQ);
    m_model.cmbQQ->setFocus();
}

void frmCX::showPanel(QWidget *panel) {
    fitCaptions(panel);
    // Always in this order: fraQQ, fraWangwang, fraOther.
    const std::array<QWidget *, 3> frames{m_model.fraQQ, m_model.fraWangwang, m_model.fraOther};
    for (QWidget *frame : frames)
        frame->setVisible(frame == panel);
}

void frmCX::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Before the window is mapped: the window manager reads the hints then.
    if (QWindow *window = windowHandle())
        advertiseFixedSize(*window);
    if (const QScreen *screen = this->screen()) {
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

} // namespace lanque
