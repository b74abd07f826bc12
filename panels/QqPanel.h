#pragma once

#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"

#include <QObject>
#include <optional>

namespace lanque {

class InfoBox;
class NumericTest;
class ServiceAddresses;
class ShellOpen;

// QQ presence, temporary chat and group join for the number in cmbQQ.
class QqPanel final : public QObject {
    Q_OBJECT
public:
    QqPanel(const WindowModel &window, const ServiceAddresses &addresses, BrowserPane &visiblePane,
            ShellOpen &shellOpen, InfoBox &infoBox, const NumericTest &numericTest,
            QObject *parent = nullptr);

private:
    struct Check {
        QString emptyMessage;
        QString refusalMessage;
        QString defaultNumber;
    };

    void onNavigateComplete2(NavigationId id, const QString &reached, bool loaded);
    void showFailure();
    void onQuery();
    void onChat();
    void onJoin();
    std::optional<QString> checkedNumber(const Check &check);

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    BrowserPane &m_visiblePane;
    ShellOpen &m_shellOpen;
    InfoBox &m_infoBox;
    const NumericTest &m_numericTest;
    // The pane's latest presence or chat navigation; only its end is shown.
    NavigationId m_latest = 0;
    bool m_engineStopped = false;
};

} // namespace lanque
