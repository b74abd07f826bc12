#include "rules/PresenceRule.h"

#include <QStringList>
#include <algorithm>

namespace lanque {

PresenceAnswer judgePresence(const Located &answer, const QString &offlineImage,
                             const QString &imageHost) {
    using Outcome = Located::Outcome;
    // The service's images come over http or https, whichever it redirects to.
    const auto overEither = [](const QString &address) {
        const QString rest = address.section(u':', 1);
        return QStringList{QStringLiteral("http:") + rest, QStringLiteral("https:") + rest};
    };
    if (overEither(offlineImage).contains(answer.reached) &&
        (answer.outcome == Outcome::Answered || answer.outcome == Outcome::Failed))
        return PresenceAnswer::Offline;
    const QStringList imageHostPrefixes = overEither(QStringLiteral("http://") + imageHost + u'/');
    const bool onImageHost =
        std::any_of(imageHostPrefixes.cbegin(), imageHostPrefixes.cend(),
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
