/*
 * Turns the end of one watched navigation in the hidden pane into a status text and one of two
 * badges. watch() stores the navigation's id, the completion handler lets only that id through,
 * judgePresence() sorts the address reached, and show() writes the controls. Once the engine has
 * stopped, m_engineStopped stays set, and both watch() and the completion handler show the stopped
 * text instead.
 */
#include "panels/PresenceDetector.h"

#include "addresses/ServiceAddresses.h"

#include <QLabel>
#include <utility>

namespace lanque {

PresenceAnswer judgePresence(const QString &reached, bool loaded, const QString &offlineImage,
                             const QString &imageHost) {
    if (reached == offlineImage)
        return PresenceAnswer::Offline;
    // The closing slash makes the host match whole: for a host named abc, an address on abcd does
    // not pass.
    const QString onImageHost = QStringLiteral("http://") + imageHost + u'/';
    if (loaded && reached.startsWith(onImageHost))
        return PresenceAnswer::Online;
    return PresenceAnswer::Failed;
}

PresenceDetector::PresenceDetector(const WindowModel &window, QString offlineImageAddress,
                                   QString imageHost, BrowserPane &hiddenPane, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_offlineImageAddress(std::move(offlineImageAddress))
    , m_imageHost(std::move(imageHost)) {
    connect(&hiddenPane, &BrowserPane::NavigateComplete2, this,
            &PresenceDetector::onNavigateComplete2);
    connect(&hiddenPane, &BrowserPane::EngineStopped, this, [this] {
        m_engineStopped = true;
        showEngineStopped();
    });
}

void PresenceDetector::showEngineStopped() {
    // Never as an answer of the service: nobody asked it.
    show(false, EngineStoppedText);
}

void PresenceDetector::watch(NavigationId query) {
    m_query = query;
    if (m_engineStopped)
        return showEngineStopped();
    // The badge stays as it was until the answer comes.
    m_window.lblTStatus->setText(QStringLiteral("检查ing..."));
}

void PresenceDetector::onNavigateComplete2(NavigationId id, const QString &reached, bool loaded) {
    // Messages and messenger addresses go through the same pane but say nothing
    // about presence.
    if (id != m_query || reached == InitialLocation)
        return;
    // Without this test, a navigation completing after the stop could replace the stopped text
    // with a presence answer.
    if (m_engineStopped)
        return showEngineStopped();
    show(judgePresence(reached, loaded, m_offlineImageAddress, m_imageHost));
}

// Failed shares the offline badge, so only the text tells the two apart.
void PresenceDetector::show(PresenceAnswer answer) {
    switch (answer) {
    case PresenceAnswer::Offline:
        return show(false, QStringLiteral("旺旺不在线..."));
    case PresenceAnswer::Online:
        return show(true, QStringLiteral("旺旺在线..."));
    case PresenceAnswer::Failed:
        return show(false, QStringLiteral("查询失败..."));
    }
}

void PresenceDetector::show(bool onlineBadge, const QString &status) {
    m_window.imgTshow->setVisible(onlineBadge);
    m_window.imgThide->setVisible(!onlineBadge);
    m_window.lblTStatus->setText(status);
}

} // namespace lanque
