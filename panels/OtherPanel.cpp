/*
 * Sends the text of txtOther to one of three messengers through the hidden pane. Each button's
 * handler gives handOff() its own empty-input message, address builder and target; handOff()
 * starts the navigation and keeps its id and target. If handOffFailed later arrives with that id,
 * the kept target supplies the words for the box.
 */
#include "panels/OtherPanel.h"
#include "panels/WindowTexts.h"

#include "panels/HandOffProblem.h"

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
            [this] { handOff(texts::MsnEmpty, &ServiceAddresses::MsnAddress, texts::MsnTarget); });
    connect(m_window.cmdYahoo, &QAbstractButton::clicked, this, [this] {
        handOff(texts::YahooEmpty, &ServiceAddresses::YahooAddress, texts::YahooTarget);
    });
    connect(m_window.cmdSkype, &QAbstractButton::clicked, this, [this] {
        handOff(texts::SkypeEmpty, &ServiceAddresses::SkypeAddress, texts::SkypeTarget);
    });
    connect(&m_hiddenPane, &BrowserPane::handOffFailed, this,
            [this](NavigationId id, const HandOff &answer) {
                // A second click replaces m_latest, so a late failure of the first is dropped
                // instead of being worded with the second's target.
                if (id == m_latest)
                    m_infoBox.show(m_window.frmCX, handOffProblem(m_latestTarget, answer),
                                   texts::InfoBoxTitle);
            });
}

void OtherPanel::handOff(const QString &emptyMessage, AddressOf addressOf,
                         const texts::HandOffTarget &target) {
    const QString account = m_window.txtOther->text();
    // Only a wholly empty box is stopped here; a single space counts as an account. m_latest is
    // left alone, so an earlier hand-off can still report its failure.
    if (account.isEmpty()) {
        m_infoBox.show(m_window.frmCX, emptyMessage, texts::InfoBoxTitle);
        m_window.txtOther->setFocus();
        return;
    }
    m_latestTarget = target;
    m_latest = m_hiddenPane.Navigate((m_addresses.*addressOf)(account));
}

} // namespace lanque
