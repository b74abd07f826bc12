/*
 * Turns the result of a finished question into a verdict, using nothing but its arguments.
 */
#include "rules/PresenceRule.h"

#include <QStringList>
#include <algorithm>

namespace lanque {

PresenceAnswer judgePresence(const Located &answer, const QStringList &offlineImages,
                             const QStringList &imagePrefixes) {
    using Outcome = Located::Outcome;
    // This comes first because an offline image that loads is also a picture on the image host and
    // would count as online below. A refused or timed-out question does not pass here, even at
    // that address.
    if (offlineImages.contains(answer.reached) &&
        (answer.outcome == Outcome::Answered || answer.outcome == Outcome::Failed))
        return PresenceAnswer::Offline;
    const bool onImageHost =
        std::any_of(imagePrefixes.cbegin(), imagePrefixes.cend(),
                    [&answer](const QString &prefix) { return answer.reached.startsWith(prefix); });
    if (answer.answeredWith2xx() && answer.contentType.startsWith(u"image/") && onImageHost)
        return PresenceAnswer::Online;
    return PresenceAnswer::Failed;
}

QqPresenceAnswer judgeQqPresence(const Located &answer) {
    if (!answer.answeredWith2xx())
        return QqPresenceAnswer::NoAnswer;
    return answer.bodyWhole ? QqPresenceAnswer::Picture : QqPresenceAnswer::NoPicture;
}

} // namespace lanque
