#pragma once

#include "panels/WindowModel.h"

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
    void handOff(const QString &emptyMessage, AddressOf addressOf);

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    BrowserPane &m_hiddenPane;
    InfoBox &m_infoBox;
};

} // namespace lanque
