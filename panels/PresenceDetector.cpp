#include "panels/PresenceDetector.h"

#include "addresses/ServiceAddresses.h"

#include <QLabel>
#include <utility>

namespace lanque {

PresenceDetector::PresenceDetector(const WindowModel &window, QString offlineImageAddress,
                                   BrowserPane &hiddenPane, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_offlineImageAddress(std::move(offlineImageAddress)) {
    connect(&hiddenPane, &BrowserPane::NavigateComplete2, this,
            &PresenceDetector::onNavigateComplete2);
}

void PresenceDetector::onNavigateComplete2(NavigationId id, const QString &reached, bool loaded) {
    // Messages and messenger addresses go through the same pane but say nothing
    // about presence.
    if (id != m_query || reached == InitialLocation)
        return;
    if (reached == m_offlineImageAddress)
        show(Answer::Offline); // even when the image itself then fails to load
    else if (!loaded)
        show(Answer::Failed);
    else
        show(Answer::Online);
}

void PresenceDetector::show(Answer answer) {
    const bool online = answer == Answer::Online;
    m_window.imgTshow->setVisible(online);
    m_window.imgThide->setVisible(!online);
    switch (answer) {
    case Answer::Offline:
        m_window.lblTStatus->setText(QStringLiteral("旺旺不在线..."));
        break;
    case Answer::Online:
        m_window.lblTStatus->setText(QStringLiteral("旺旺在线..."));
        break;
    case Answer::Failed:
        m_window.lblTStatus->setText(QStringLiteral("查询失败..."));
        break;
    }
}

} // namespace lanque
