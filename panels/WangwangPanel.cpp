#include "panels/WangwangPanel.h"
#include "panels/WindowTexts.h"

#include "panels/HandOffProblem.h"

#include "addresses/ServiceAddresses.h"
#include "panels/WangwangStatus.h"
#include "platform/BrowserPane.h"
#include "platform/DesktopServices.h"
#include "rules/SchemeRoute.h"

#include <QAbstractButton>
#include <QComboBox>

namespace lanque {

WangwangPanel::WangwangPanel(const WindowModel &window, const ServiceAddresses &addresses,
                             BrowserPane &hiddenPane, InfoBox &infoBox, WangwangStatus &status,
                             QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_addresses(addresses)
    , m_hiddenPane(hiddenPane)
    , m_infoBox(infoBox)
    , m_status(status) {
    enableWhileFilled(m_window.cmbTaobao,
                      {m_window.cmdTchaxun, m_window.cmdTliao, m_window.cmdAlichn});
    connect(m_window.cmdTchaxun, &QAbstractButton::clicked, this, &WangwangPanel::cmdTchaxunClick);
    connect(m_window.cmdTliao, &QAbstractButton::clicked, this, &WangwangPanel::cmdTliaoClick);
    connect(m_window.cmdAlichn, &QAbstractButton::clicked, this, &WangwangPanel::cmdAlichnClick);
    connect(&m_hiddenPane, &BrowserPane::handOffFailed, this,
            [this](NavigationId id, const HandOff &answer) {
                if (id == m_latestMessage)
                    m_status.say(handOffProblem(m_latestTarget, answer));
            });
    // A message whose page led to no client did nothing: that is said.
    connect(&m_hiddenPane, &BrowserPane::handedOffNothing, this, [this](NavigationId id) {
        if (id == m_latestMessage)
            m_status.say(
                texts::NothingHandedOffFor.arg(m_latestTarget.opens, m_latestTarget.needs));
    });
}

bool WangwangPanel::accountGiven() {
    // Tests the text as typed, without trimming: a single space passes as an account.
    if (!m_window.cmbTaobao->currentText().isEmpty())
        return true;
    m_infoBox.show(m_window.frmCX, texts::WangwangEmpty, texts::InfoBoxTitle);
    m_window.cmbTaobao->setFocus();
    return false;
}

void WangwangPanel::cmdTchaxunClick() {
    if (!accountGiven())
        return;
    const QString account = m_window.cmbTaobao->currentText();
    // Forgets the last message, so that its late failure cannot overwrite the status text of this
    // query.
    m_latestMessage = 0;
    m_status.ask(m_addresses.WangwangPresenceAddress(account));
    m_window.cmbTaobao->addItem(account);
}

void WangwangPanel::sendMessage(const QString &address, const texts::HandOffTarget &target) {
    m_latestTarget = target;
    // The message services hand a message to the Wangwang client, and to nothing else.
    m_latestMessage = m_hiddenPane.Navigate(address, schemes::WangwangClient);
}

void WangwangPanel::cmdTliaoClick() {
    if (accountGiven())
        sendMessage(m_addresses.WangwangMessageAddress(m_window.cmbTaobao->currentText()),
                    texts::WangwangMessageTarget);
}

void WangwangPanel::cmdAlichnClick() {
    if (accountGiven())
        sendMessage(m_addresses.TradeMessageAddress(m_window.cmbTaobao->currentText()),
                    texts::TradeMessageTarget);
}

} // namespace lanque
