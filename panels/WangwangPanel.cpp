#include "panels/WangwangPanel.h"
#include "panels/WindowTexts.h"

#include "addresses/ServiceAddresses.h"
#include "panels/WangwangStatus.h"
#include "platform/BrowserPane.h"
#include "platform/DesktopServices.h"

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
    connect(m_window.cmdTchaxun, &QAbstractButton::clicked, this, &WangwangPanel::onQuery);
    connect(m_window.cmdTliao, &QAbstractButton::clicked, this, &WangwangPanel::onMessage);
    connect(m_window.cmdAlichn, &QAbstractButton::clicked, this, &WangwangPanel::onTradeMessage);
}

bool WangwangPanel::accountGiven() {
    if (!m_window.cmbTaobao->currentText().isEmpty())
        return true;
    m_infoBox.show(m_window.frmCX, texts::WangwangEmpty, texts::InfoBoxTitle);
    m_window.cmbTaobao->setFocus();
    return false;
}

void WangwangPanel::onQuery() {
    if (!accountGiven())
        return;
    const QString account = m_window.cmbTaobao->currentText();
    m_status.ask(m_addresses.WangwangPresenceAddress(account));
    m_window.cmbTaobao->addItem(account);
}

namespace {
// The message services hand a message to the Wangwang client, and to nothing else.
const QStringList WangwangClient{QStringLiteral("aliim"), QStringLiteral("wangwang")};
} // namespace

void WangwangPanel::onMessage() {
    if (accountGiven())
        m_hiddenPane.Navigate(m_addresses.WangwangMessageAddress(m_window.cmbTaobao->currentText()),
                              WangwangClient);
}

void WangwangPanel::onTradeMessage() {
    if (accountGiven())
        m_hiddenPane.Navigate(m_addresses.TradeMessageAddress(m_window.cmbTaobao->currentText()),
                              WangwangClient);
}

} // namespace lanque
