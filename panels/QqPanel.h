#pragma once

#include "panels/WindowModel.h"

#include <QObject>
#include <optional>

namespace lanque {

class BrowserPane;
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

    void onChange();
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
};

} // namespace lanque
