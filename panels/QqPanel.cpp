#include "panels/QqPanel.h"
#include "panels/WindowTexts.h"

#include "panels/HandOffProblem.h"

#include "addresses/ServiceAddresses.h"
#include "platform/BrowserPane.h"
#include "platform/DesktopServices.h"
#include "rules/PresenceRule.h"
#include "rules/SchemeRoute.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace lanque {

QqPanel::QqPanel(const WindowModel &window, const ServiceAddresses &addresses,
                 BrowserPane &visiblePane, PresenceAsker &asker, ShellOpen &shellOpen,
                 InfoBox &infoBox, const NumericTest &numericTest, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_addresses(addresses)
    , m_visiblePane(visiblePane)
    , m_display(visiblePane.display())
    , m_asker(asker)
    , m_infoBox(infoBox)
    , m_groupPages(shellOpen, infoBox, window.frmCX)
    , m_numericTest(numericTest) {
    enableWhileFilled(m_window.cmbQQ, {m_window.cmdQchaxun, m_window.cmdQliao, m_window.cmdQgp});
    connect(m_window.cmdQchaxun, &QAbstractButton::clicked, this, &QqPanel::cmdQchaxunClick);
    connect(m_window.cmdQliao, &QAbstractButton::clicked, this, &QqPanel::cmdQliaoClick);
    connect(m_window.cmdQgp, &QAbstractButton::clicked, this, &QqPanel::cmdQgpClick);
    connect(&m_visiblePane, &BrowserPane::NavigateComplete2, this, &QqPanel::onNavigateComplete2);
    connect(&m_visiblePane, &BrowserPane::handOffFailed, this, &QqPanel::onHandOffFailed);
    connect(&m_asker, &PresenceAsker::answered, this, &QqPanel::onAnswered);
    // Only the latest query's picture is decoded: the pane forgets the others.
    connect(&m_display, &PaneDisplay::noPicture, this, [this] {
        if (m_latestQuery)
            m_display.showNotice(texts::QqNoPicture);
    });
    // A picture of a presence answer is no page: only a chat's page is lost
    // with its renderer.
    connect(&m_visiblePane, &BrowserPane::contentLost, this, [this] {
        if (m_latestChat)
            showFailure();
    });
    connect(&m_visiblePane, &BrowserPane::engineStopped, this, [this] {
        if (m_latestChat)
            showFailure();
    });
}

void QqPanel::load() {
    assignComboText(m_window.cmbQQ, m_addresses.settings().DefaultQqNumber);
    m_window.txtQqun->setText(m_addresses.QqGroupPrefix());
}

void QqPanel::onNavigateComplete2(NavigationId id, const QString &, Ended ended) {
    if (id == m_latestChat)
        showChatEnded(ended);
}

void QqPanel::onHandOffFailed(NavigationId id, const HandOff &answer) {
    if (id != m_latestChat)
        return;
    // Said once: how the chat's navigation ends does not replace it.
    m_latestChat = 0;
    m_display.showNotice(handOffProblem(texts::QqChatTarget, answer));
}

void QqPanel::onAnswered(QuestionId id, const ServiceReply &answer) {
    if (id != m_latestQuery)
        return;
    switch (judgeQqPresence(answer)) {
    case QqPresenceAnswer::NoConnection:
        return m_display.showNotice(texts::QqNoAnswer);
    case QqPresenceAnswer::TimedOut:
        return m_display.showNotice(texts::QqTimedOut);
    case QqPresenceAnswer::CutOff:
        return m_display.showNotice(texts::QqCutOff);
    case QqPresenceAnswer::Picture:
        return m_display.showPicture(answer.body);
    case QqPresenceAnswer::NoPicture:
        return m_display.showNotice(texts::QqNoPicture);
    }
}

// One chat can get here more than once, say from engineStopped and then from the navigation's end;
// each call picks the text anew from the pane's state.
void QqPanel::showFailure() {
    m_display.showNotice(m_visiblePane.hasEngineStopped() ? texts::EngineStoppedText
                                                          : texts::QqNoAnswer);
}

void QqPanel::showChatEnded(Ended ended) {
    // A chat the service handed to the QQ client is no failure.
    if (ended != Ended::Loaded && ended != Ended::HandedOff)
        showFailure();
}

// Returns the text only if the box holds something that isNumeric() accepts. Otherwise it shows a
// message, moves the focus to the box and returns nullopt, on which the callers stop.
std::optional<QString> QqPanel::checkedNumber(const Check &check) {
    const QString text = m_window.cmbQQ->currentText();
    if (text.isEmpty()) {
        m_infoBox.show(m_window.frmCX, check.emptyMessage, texts::InfoBoxTitle);
        m_window.cmbQQ->setFocus();
        return std::nullopt;
    }
    if (!m_numericTest.isNumeric(text)) {
        m_infoBox.show(m_window.frmCX, check.refusalMessage, texts::InfoBoxTitle);
        m_window.cmbQQ->setFocus();
        // The default replaces the refused text but is not returned: if abc is refused, the box
        // then holds the default number and the user has to click again.
        assignComboText(m_window.cmbQQ, check.defaultNumber);
        return std::nullopt;
    }
    return text;
}

void QqPanel::cmdQchaxunClick() {
    const auto number = checkedNumber(
        {texts::QqPersonEmpty, texts::QqPersonRefused, m_addresses.settings().DefaultQqNumber});
    if (!number)
        return;
    m_latestChat = 0;
    m_latestQuery = m_asker.ask(m_addresses.QqPresenceAddress(*number));
    // Nothing of the last answer stays in view while this one is on its way.
    m_display.showNotice(texts::QqAsking);
    m_window.cmbQQ->addItem(*number);
}

void QqPanel::cmdQliaoClick() {
    const auto number = checkedNumber(
        {texts::QqPersonEmpty, texts::QqPersonRefused, m_addresses.settings().DefaultQqNumber});
    if (!number)
        return;
    m_latestQuery = 0;
    // The chat service hands the chat to the QQ client, and to nothing else.
    m_latestChat = m_visiblePane.Navigate(m_addresses.QqChatAddress(*number), {schemes::QqClient});
}

void QqPanel::cmdQgpClick() {
    const auto number = checkedNumber(
        {texts::QqGroupEmpty, texts::QqGroupRefused, m_addresses.settings().DefaultGroupNumber});
    if (!number)
        return;
    m_groupPages.open(m_addresses.QqGroupJoinAddress(m_window.txtQqun->text(), *number));
}

} // namespace lanque
