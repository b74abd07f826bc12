#include "panels/OtherPanel.h"
#include "panels/WindowTexts.h"

#include "addresses/ServiceAddresses.h"
#include "platform/BrowserPane.h"
#include "platform/DesktopServices.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace lanque {

OtherPanel::OtherPanel(const WindowModel &window, const ServiceAddresses &addresses,
                       BrowserPane &hiddenPane, InfoBox &infoBox, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_addresses(addresses)
    , m_hiddenPane(hiddenPane)
    , m_infoBox(infoBox) {
    connect(m_window.cmdMSN, &QAbstractButton::clicked, this,
            [this] { handOff(texts::MsnEmpty, &ServiceAddresses::MsnAddress); });
    connect(m_window.cmdYahoo, &QAbstractButton::clicked, this,
            [this] { handOff(texts::YahooEmpty, &ServiceAddresses::YahooAddress); });
    connect(m_window.cmdSkype, &QAbstractButton::clicked, this,
            [this] { handOff(texts::SkypeEmpty, &ServiceAddresses::SkypeAddress); });
}

void OtherPanel::handOff(const QString &emptyMessage, AddressOf addressOf) {
    const QString account = m_window.txtOther->text();
    if (account.isEmpty()) {
        m_infoBox.show(m_window.frmCX, emptyMessage, texts::InfoBoxTitle);
        m_window.txtOther->setFocus();
        return;
    }
    m_hiddenPane.Navigate((m_addresses.*addressOf)(account));
}

} // namespace lanque
