#pragma once

#include "panels/WebPageOpener.h"
#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"
#include "platform/PresenceAsker.h"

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
    // Presence is asked of `asker` and its picture shown on the display of
    // `visiblePane`, where the chat page loads.
    QqPanel(const WindowModel &window, const ServiceAddresses &addresses, BrowserPane &visiblePane,
            PresenceAsker &asker, ShellOpen &shellOpen, InfoBox &infoBox,
            const NumericTest &numericTest, QObject *parent = nullptr);

    // The window's load: the default number in the box, the group address prefix.
    void load();

private:
    struct Check {
        QString emptyMessage;
        QString refusalMessage;
        QString defaultNumber;
    };

    void onNavigateComplete2(NavigationId id, const QString &reached, Ended ended);
    void onAnswered(QuestionId id, const ServiceReply &answer);
    void onHandOffFailed(NavigationId id, const HandOff &answer);
    void showFailure();
    void showChatEnded(Ended ended);
    void cmdQchaxunClick();
    void cmdQliaoClick();
    void cmdQgpClick();
    std::optional<QString> checkedNumber(const Check &check);

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    BrowserPane &m_visiblePane;
    PaneDisplay &m_display;
    PresenceAsker &m_asker;
    InfoBox &m_infoBox;
    WebPageOpener m_groupPages;
    const NumericTest &m_numericTest;
    // The latest click's presence question or chat navigation, the other 0:
    // only its end is shown.
    QuestionId m_latestQuery = 0;
    NavigationId m_latestChat = 0;
};

} // namespace lanque
