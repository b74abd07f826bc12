#pragma once

#include "panels/WindowModel.h"
#include "panels/WindowTexts.h"
#include "rules/Navigation.h"

#include <QObject>

namespace lanque {

class BrowserPane;
class InfoBox;
class ServiceAddresses;

// Hands the account in txtOther to the desktop's MSN, Yahoo or Skype application.
class OtherPanel final : public QObject {
    Q_OBJECT
public:
    OtherPanel(const WindowModel &window, const ServiceAddresses &addresses,
               BrowserPane &hiddenPane, InfoBox &infoBox, QObject *parent = nullptr);

private:
    using AddressOf = QString (ServiceAddresses::*)(const QString &) const;
    void handOff(const QString &emptyMessage, AddressOf addressOf,
                 const texts::HandOffTarget &target);

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    BrowserPane &m_hiddenPane;
    InfoBox &m_infoBox;
    // The latest click's hand-off: only what became of it is said.
    NavigationId m_latest = 0;
    texts::HandOffTarget m_latestTarget;
};

} // namespace lanque
