#include "app/frmCX.h"

#include "app/Accessibility.h"
#include "app/ClickableLabel.h"
#include "app/PictureBox.h"
#include "app/SendableText.h"
#include "panels/HeaderLinks.h"
#include "panels/OtherPanel.h"
#include "panels/PresenceDetector.h"
#include "panels/QqPanel.h"
#include "panels/WangwangPanel.h"
#include "platform/Platform.h"
#include "resources/Fonts.h"
#include "resources/Pictures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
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

frmCX::frmCX(const EndpointSettings &settings, Platform &platform, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_addresses(settings) {
    installAccessibleRoles();
    setObjectName(QStringLiteral("frmCX"));
    setWindowTitle(QStringLiteral("蓝鹊在线聊天工具"));
    setWindowIcon(pictures::windowIcon());
    setFont(fonts::song(9));
    setFixedSize(px(5475), px(5370));
    setCursor(pictures::pointingCursor());

    buildControls();
    setTabOrder();

    m_visiblePane = platform.createVisiblePane(m_visiblePaneHost);
    m_hiddenPane = platform.createHiddenPane();
    m_qqLocator = platform.createLocator();
    m_wangwangLocator = platform.createLocator();
    m_qqPanel =
        std::make_unique<QqPanel>(m_model, m_addresses, *m_visiblePane, *m_qqLocator,
                                  platform.shellOpen(), platform.infoBox(), platform.numericTest());
    m_presenceDetector = std::make_unique<PresenceDetector>(
        m_model, m_addresses.WangwangOfflineImageAddress(), settings.WangwangImageHost,
        *m_wangwangLocator, *m_hiddenPane);
    m_wangwangPanel = std::make_unique<WangwangPanel>(m_model, m_addresses, *m_hiddenPane,
                                                      platform.infoBox(), *m_presenceDetector);
    m_otherPanel =
        std::make_unique<OtherPanel>(m_model, m_addresses, *m_hiddenPane, platform.infoBox());
    m_headerLinks = std::make_unique<HeaderLinks>(m_addresses.settings(), platform.shellOpen());
    connect(m_model.cmdAbout, &QAbstractButton::clicked, m_headerLinks.get(),
            &HeaderLinks::cmdAboutClicked);
    connect(qobject_cast<ClickableLabel *>(m_model.lblAD), &ClickableLabel::clicked,
            m_headerLinks.get(), &HeaderLinks::lblADClicked);
    connect(qobject_cast<ClickableLabel *>(m_model.lblDaohang), &ClickableLabel::clicked,
            m_headerLinks.get(), &HeaderLinks::lblDaohangClicked);

    connect(m_model.cmdQQ, &QAbstractButton::clicked, this, [this] { showPanel(m_model.fraQQ); });
    connect(m_model.cmdWangwang, &QAbstractButton::clicked, this,
            [this] { showPanel(m_model.fraWangwang); });
    connect(m_model.cmdOther, &QAbstractButton::clicked, this,
            [this] { showPanel(m_model.fraOther); });

    Load();
}

frmCX::~frmCX() = default;

void frmCX::buildControls() {
    WindowModel &m = m_model;
    m.frmCX = this;

    m.cmdAbout = button(this, "cmdAbout", twips(4440, 1320, 975, 375), QStringLiteral("石竹站点"));
    m.cmdAbout->setToolTip(QStringLiteral("石竹主力站点"));

    auto *banner = picture(this, "LQPic", twips(0, 0, 5535, 1215), pictures::banner);
    m.lblAD = place<ClickableLabel>(banner, "lblAD", twips(4680, 400, 855, 255));
    m.lblAD->setText(QStringLiteral("石竹建站"));
    setTextColour(m.lblAD, QColor(0xff, 0xff, 0xff));
    m.lblAD->setToolTip(QStringLiteral("域名空间注册，享受站长生活"));
    m.lblDaohang = place<ClickableLabel>(banner, "lblDaohang", twips(4680, 120, 855, 255));
    m.lblDaohang->setText(QStringLiteral("网址导航"));
    setTextColour(m.lblDaohang, QColor(0xff, 0x80, 0x00));
    m.lblDaohang->setCursor(pictures::pointingCursor());
    m.lblDaohang->setToolTip(QStringLiteral("全国网址导航，还有常州地区导航"));
    auto *lblFor = label(banner, "lblFor", twips(840, 720, 4455, 255),
                         QStringLiteral("集QQ、MSN、SKYPE、雅虎和淘宝于一体在线聊天工具"));
    setTextColour(lblFor, lblFor->palette().color(QPalette::HighlightedText));
    lblFor->setFont(fonts::song(9));
    auto *lblLQ =
        label(banner, "lblLQ", twips(480, 240, 3255, 495), QStringLiteral("蓝鹊在线聊天工具"));
    setTextColour(lblLQ, QColor(0xe0, 0xe0, 0xe0));
    QFont title = fonts::hei(18);
    title.setBold(true);
    lblLQ->setFont(title);

    m.cmdOther = button(this, "cmdOther", twips(2280, 1320, 975, 375), QStringLiteral("其他工具"));
    m.cmdWangwang =
        button(this, "cmdWangwang", twips(1200, 1320, 1095, 375), QStringLiteral("旺旺工具"));
    m.cmdQQ = button(this, "cmdQQ", twips(120, 1320, 1095, 375), QStringLiteral("QQ工具"));

    m.fraOther =
        frame(this, "fraOther", twips(120, 1800, 5295, 3495), QStringLiteral("其他在线工具"));
    m.txtOther = place<QLineEdit>(m.fraOther, "txtOther", twips(1200, 720, 2775, 285));
    m.txtOther->setValidator(new SendableText(m.txtOther));
    m.txtOther->setAlignment(Qt::AlignCenter);
    auto *fraCaozuo =
        frame(m.fraOther, "fraCaozuo", twips(120, 1320, 5055, 2055), QStringLiteral("操作栏"));
    m.cmdSkype = button(fraCaozuo, "cmdSkype", twips(2520, 1320, 2295, 375),
                        QStringLiteral("和Tom-Skype 语聊"));
    m.cmdYahoo = button(fraCaozuo, "cmdYahoo", twips(2520, 720, 2295, 375),
                        QStringLiteral("点这里和我Yahoo 聊天"));
    auto *cmdMSN = place<QToolButton>(fraCaozuo, "cmdMSN", twips(240, 720, 2055, 975));
    cmdMSN->setText(QStringLiteral("点这里和我MSN 聊天"));
    cmdMSN->setIcon(QIcon(pictures::msnIcon(2)));
    cmdMSN->setIconSize(QSize(20, 20));
    cmdMSN->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdMSN->setFocusPolicy(Qt::StrongFocus);
    m.cmdMSN = cmdMSN;
    label(m.fraOther, "lblexp", twips(4080, 720, 1095, 255), QStringLiteral("例如：xq301"));
    label(m.fraOther, "lblOther", twips(480, 360, 1575, 255), QStringLiteral("请输入其他帐号:"));

    // Below the client area: the hidden pane never shows, whatever it loads.
    auto *hiddenPaneSpot = place<QWidget>(this, "LQWBrowser1", twips(2520, 6360, 1935, 1575));
    // Nobody sees it, so it takes no focus either.
    hiddenPaneSpot->setFocusPolicy(Qt::NoFocus);

    m.fraWangwang =
        frame(this, "fraWangwang", twips(120, 1800, 5295, 3495), QStringLiteral("旺旺在线查询"));
    m.cmdAlichn = button(m.fraWangwang, "cmdAlichn", twips(3240, 1560, 1695, 375),
                         QStringLiteral("发送贸易通信息"));
    m.cmdTliao = button(m.fraWangwang, "cmdTliao", twips(1800, 1560, 1335, 375),
                        QStringLiteral("发送旺旺信息"));
    m.cmdTchaxun = button(m.fraWangwang, "cmdTchaxun", twips(360, 1560, 1335, 375),
                          QStringLiteral("查询是否在线"));
    m.cmbTaobao = editableCombo(m.fraWangwang, "cmbTaobao", twips(1440, 960, 2415, 315));
    auto *fraTaobao =
        frame(m.fraWangwang, "fraTaobao", twips(360, 2280, 4575, 1095), QStringLiteral("状态"));
    m.imgThide =
        picture(fraTaobao, "imgThide", twips(1680, 360, 1155, 270), pictures::offlineBadge);
    m.imgTshow = picture(fraTaobao, "imgTshow", twips(1680, 360, 1155, 285), pictures::onlineBadge);
    m.imgTshow->hide();
    m.lblTStatus =
        label(fraTaobao, "lblTStatus", twips(1080, 720, 2415, 255), QStringLiteral("准备ing..."));
    m.lblTStatus->setAlignment(Qt::AlignCenter);
    label(m.fraWangwang, "lblTL", twips(360, 480, 2535, 255),
          QStringLiteral("请输入查询的旺旺号:"));

    m.fraQQ = frame(this, "fraQQ", twips(120, 1800, 5295, 3495), QStringLiteral("QQ在线查询"));
    // Below the frame's lower edge: holds the group address prefix, never seen,
    // so nobody can focus it or type into it unseen; the program writes it.
    m.txtQqun = place<QLineEdit>(m.fraQQ, "txtQqun", twips(1560, 4200, 2895, 285));
    m.txtQqun->setFocusPolicy(Qt::NoFocus);
    m.txtQqun->setReadOnly(true);
    m.cmdQgp =
        button(m.fraQQ, "cmdQgp", twips(3360, 1320, 1335, 375), QStringLiteral("立即加入Q群"));
    m.cmdQliao =
        button(m.fraQQ, "cmdQliao", twips(2160, 1320, 1095, 375), QStringLiteral("临时聊天"));
    m.cmdQchaxun =
        button(m.fraQQ, "cmdQchaxun", twips(600, 1320, 1455, 375), QStringLiteral("查询是否在线"));
    auto *fraStatus =
        frame(m.fraQQ, "fraStatus", twips(720, 2040, 3855, 1275), QStringLiteral("状态"));
    m_visiblePaneHost = place<QWidget>(fraStatus, "LQWBrowser", twips(840, 240, 1815, 880));
    // What the pane shows lies inside the frame, not over its caption's line.
    keepInsideContents(fraStatus, m_visiblePaneHost);
    // No background of its own: the pane shows on the frame like a picture on
    // the window. It shows no focus, so Tab passes it by.
    m_visiblePaneHost->setFocusPolicy(Qt::NoFocus);
    m.cmbQQ = editableCombo(m.fraQQ, "cmbQQ", twips(1440, 840, 2415, 315));
    auto *lblQL = label(m.fraQQ, "lblQL", twips(360, 480, 2535, 255),
                        QStringLiteral("请输入查询的QQ帐号或QQ群号:"));
    lblQL->setToolTip(QStringLiteral("对方QQ帐号"));

    banner->setAccessibleName(QStringLiteral("蓝鹊在线聊天工具"));
    hiddenPaneSpot->setAccessibleName(QStringLiteral("旺旺后台查询"));
    m_visiblePaneHost->setAccessibleName(QStringLiteral("QQ在线状态"));
    m.imgThide->setAccessibleName(QStringLiteral("给我留言"));
    m.imgTshow->setAccessibleName(QStringLiteral("和我联系"));
    m.txtQqun->setAccessibleName(QStringLiteral("QQ群地址"));
    nameInputAfterItsLabel(lblQL, m.cmbQQ);
    nameInputAfterItsLabel(findChild<QLabel *>(QStringLiteral("lblTL")), m.cmbTaobao);
    nameInputAfterItsLabel(findChild<QLabel *>(QStringLiteral("lblOther")), m.txtOther);

    fitCaptions(banner);

    // The window's own cursor is for its bare surface; the controls keep theirs.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setCursor(Qt::ArrowCursor);
}

void frmCX::setTabOrder() {
    // The window's tab table, without the stops nobody can see: the group
    // prefix box, the panes and the banner.
    const char *const order[] = {
        "cmbQQ",    "cmdQchaxun",  "cmdQliao", "cmdQgp",   "cmbTaobao", "cmdTchaxun",
        "cmdTliao", "cmdAlichn",   "txtOther", "cmdMSN",   "cmdYahoo",  "cmdSkype",
        "cmdQQ",    "cmdWangwang", "cmdOther", "cmdAbout",
    };
    QWidget *previous = nullptr;
    for (const char *name : order) {
        auto *next = findChild<QWidget *>(QString::fromLatin1(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void frmCX::Load() {
    m_model.txtQqun->setText(m_addresses.QqGroupPrefix());
    showPanel(m_model.fraQQ);
    m_visiblePane->Navigate(BlankPage);
    assignComboText(m_model.cmbQQ, m_addresses.settings().DefaultQqNumber);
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
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *screen = this->screen()) {
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

} // namespace lanque
