#pragma once

#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"
#include "platform/Locator.h"

#include <QObject>

namespace lanque {

enum class PresenceAnswer { Offline, Online, Failed };

// What the answer to a presence question says. The service answers by
// redirecting to one of its status images: the offline image means offline
// (even when the image itself then fails), a picture that the image host
// served means online. Anything else is no answer of the service: an HTTP
// error, a page that is no picture, a refused redirect, no answer at all.
PresenceAnswer judgePresence(const Located &answer, const QString &offlineImage,
                             const QString &imageHost);

// The one writer of the Wangwang status text and badges: it asks the
// presence service, shows that the question is under way, then its answer.
class PresenceDetector final : public QObject {
    Q_OBJECT
public:
    // `hiddenPane` loads the messages: the status says when its engine stops.
    PresenceDetector(const WindowModel &window, QString offlineImageAddress, QString imageHost,
                     Locator &locator, BrowserPane &hiddenPane, QObject *parent = nullptr);

    // Asks `presenceAddress`; only the answer to the latest question is shown.
    void ask(const QString &presenceAddress);

private:
    void onAnswered(QuestionId id, const Located &answer);
    void show(PresenceAnswer answer);
    void show(bool onlineBadge, const QString &status);

    const WindowModel &m_window;
    const QString m_offlineImageAddress;
    const QString m_imageHost;
    Locator &m_locator;
    QuestionId m_query = 0; // questions are numbered from 1
};

} // namespace lanque
