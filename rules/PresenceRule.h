#pragma once

#include "rules/Located.h"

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
PresenceAnswer judgePresence(const Located &answer, const QStringList &offlineImages,
                             const QStringList &imagePrefixes);

enum class QqPresenceAnswer {
    NoAnswer,  // no answer, an HTTP error, a refused lead, the time limit
    Picture,   // a whole 2xx body: shown if its bytes decode as a picture, whatever its label
    NoPicture, // a 2xx answer too long to be a status picture
};

// What the answer to a QQ presence question holds.
QqPresenceAnswer judgeQqPresence(const Located &answer);

} // namespace lanque
