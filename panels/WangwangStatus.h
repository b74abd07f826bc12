#pragma once

#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"
#include "platform/PresenceAsker.h"
#include "rules/PresenceRule.h"

#include <QObject>

namespace lanque {

// The one writer of the Wangwang status text and badges: it shows that nothing
// was asked yet, asks the presence service, shows that the question is under
// way, then its answer.
class WangwangStatus final : public QObject {
    Q_OBJECT
public:
    // `hiddenPane` loads the messages: the status says when its engine stops.
    WangwangStatus(const WindowModel &window, QStringList offlineImages, QStringList imagePrefixes,
                   PresenceAsker &asker, BrowserPane &hiddenPane, QObject *parent = nullptr);

    // The window's load: ready, with the offline badge.
    void load();
    // Asks `presenceAddress`; only the answer to the latest question is shown.
    void ask(const QString &presenceAddress);
    // Says `text` in the status line; the badge keeps what it shows.
    void say(const QString &text);
    // Whether a question is under way: its answer is still to be shown.
    bool isAsking() const { return m_underWay; }
    // Shows that the account in the box is online, as the service's answer would.
    void showOnline();

Q_SIGNALS:
    // A question is asked; its answer, which is shown.
    void asked();
    void answered(lanque::PresenceAnswer answer);

private:
    void onAnswered(QuestionId id, const ServiceReply &answer);
    void show(PresenceAnswer answer);
    void show(bool onlineBadge, const QString &status);

    const WindowModel &m_window;
    const QStringList m_offlineImages;
    const QStringList m_imagePrefixes;
    PresenceAsker &m_asker;
    QuestionId m_query = 0; // questions are numbered from 1
    bool m_underWay = false;
};

} // namespace lanque
