#include "rules/PresenceRule.h"

namespace lanque {

PresenceAnswer judgePresence(const Located &answer, const QString &offlineImage,
                             const QString &imageHost) {
    using Outcome = Located::Outcome;
    if (answer.reached == offlineImage &&
        (answer.outcome == Outcome::Answered || answer.outcome == Outcome::Failed))
        return PresenceAnswer::Offline;
    const QString onImageHost = QStringLiteral("http://") + imageHost + u'/';
    if (answer.answeredWith2xx() && answer.contentType.startsWith(u"image/") &&
        answer.reached.startsWith(onImageHost))
        return PresenceAnswer::Online;
    return PresenceAnswer::Failed;
}

} // namespace lanque
