#pragma once

#include "panels/WindowModel.h"
#include "panels/WindowTexts.h"
#include "rules/Navigation.h"

#include <QObject>

namespace lanque {

class BrowserPane;
class InfoBox;
class WangwangStatus;
class ServiceAddresses;

// Wangwang presence query, Wangwang message and trade-messenger message for
// the account in cmbTaobao, all loaded in the hidden pane.
class WangwangPanel final : public QObject {
    Q_OBJECT
public:
    WangwangPanel(const WindowModel &window, const ServiceAddresses &addresses,
                  BrowserPane &hiddenPane, InfoBox &infoBox, WangwangStatus &status,
                  QObject *parent = nullptr);

private:
    void cmdTchaxunClick();
    void cmdTliaoClick();
    void cmdAlichnClick();
    bool accountGiven();
    void sendMessage(const QString &address, const texts::HandOffTarget &target);

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    BrowserPane &m_hiddenPane;
    InfoBox &m_infoBox;
    WangwangStatus &m_status;
    // The latest message: only what became of it is said.
    NavigationId m_latestMessage = 0;
    texts::HandOffTarget m_latestTarget;
};

} // namespace lanque
