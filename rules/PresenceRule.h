#pragma once

#include "rules/ServiceReply.h"

#include <QString>
#include <QStringList>

namespace lanque {

enum class PresenceAnswer { Offline, Online, Failed };

// What the answer to a presence question says. The service answers by
// redirecting to one of its status images: the offline image means offline
// (even when the image itself then fails), a picture that the image host
// served means online. Anything else is no answer of the service: an HTTP
// error, a page that is no picture, a refused redirect, no answer at all.
// `offlineImages`: the offline image's addresses; `imagePrefixes`: where the
// image host's addresses begin.
PresenceAnswer judgePresence(const ServiceReply &answer, const QStringList &offlineImages,
                             const QStringList &imagePrefixes);

// Why an answer judged Failed is none, as one word for a script:
// "no-connection", "timed-out", "refused", "cut-off", "too-many-redirects",
// "too-large", "http-error" or "not-a-status-picture".
QString presenceFailureReason(const ServiceReply &answer);

enum class QqPresenceAnswer {
    NoConnection, // no answer began: no connection, or it broke first
    TimedOut,     // no whole answer within the time limit
    CutOff,       // an answer began and broke off
    Picture,      // a whole 2xx body: shown if its bytes decode as a picture, whatever its label
    NoPicture,    // anything else the service led to: too long, an HTTP error, a refused lead
};

// What the answer to a QQ presence question holds.
QqPresenceAnswer judgeQqPresence(const ServiceReply &answer);

} // namespace lanque
