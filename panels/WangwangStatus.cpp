#include "panels/WangwangStatus.h"
#include "panels/WindowTexts.h"

#include <QLabel>
#include <utility>

namespace lanque {

WangwangStatus::WangwangStatus(const WindowModel &window, QStringList offlineImages,
                               QStringList imagePrefixes, PresenceAsker &asker,
                               BrowserPane &hiddenPane, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_offlineImages(std::move(offlineImages))
    , m_imagePrefixes(std::move(imagePrefixes))
    , m_asker(asker) {
    connect(&m_asker, &PresenceAsker::answered, this, &WangwangStatus::onAnswered);
    // Never as an answer of the service: nobody asked it.
    connect(&hiddenPane, &BrowserPane::engineStopped, this,
            [this] { show(false, texts::EngineStoppedText); });
    connect(&hiddenPane, &BrowserPane::NavigateComplete2, this,
            [this](NavigationId, const QString &, Ended ended) {
                if (ended == Ended::EngineStopped)
                    show(false, texts::EngineStoppedText);
            });
}

void WangwangStatus::load() {
    show(false, texts::WangwangReady);
}

void WangwangStatus::ask(const QString &presenceAddress) {
    m_query = m_asker.ask(presenceAddress);
    m_underWay = true;
    // The badge stays as it was until the answer comes.
    m_window.lblTStatus->setText(texts::WangwangChecking);
    Q_EMIT asked();
}

void WangwangStatus::showOnline() {
    show(PresenceAnswer::Online);
}

void WangwangStatus::say(const QString &text) {
    m_window.lblTStatus->setText(text);
}

void WangwangStatus::onAnswered(QuestionId id, const ServiceReply &answer) {
    // A question that a newer one cut short is not the one shown.
    if (id != m_query)
        return;
    m_underWay = false;
    const PresenceAnswer presence = judgePresence(answer, m_offlineImages, m_imagePrefixes);
    show(presence);
    Q_EMIT answered(presence);
}

// Offline and Failed show the same badge; only the text tells them apart.
void WangwangStatus::show(PresenceAnswer answer) {
    switch (answer) {
    case PresenceAnswer::Offline:
        return show(false, texts::WangwangOffline);
    case PresenceAnswer::Online:
        return show(true, texts::WangwangOnline);
    case PresenceAnswer::Failed:
        return show(false, texts::WangwangFailed);
    }
}

// Both badges follow one flag, so this sets exactly one of them visible.
void WangwangStatus::show(bool onlineBadge, const QString &status) {
    m_window.imgTshow->setVisible(onlineBadge);
    m_window.imgThide->setVisible(!onlineBadge);
    m_window.lblTStatus->setText(status);
}

} // namespace lanque
