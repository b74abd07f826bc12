#include "rules/PresenceRule.h"

#include <QStringList>
#include <algorithm>

namespace lanque {

PresenceAnswer judgePresence(const Located &answer, const QStringList &offlineImages,
                             const QStringList &imagePrefixes) {
    using Outcome = Located::Outcome;
    // The service led to the offline image: what became of the image itself is no matter.
    if (offlineImages.contains(answer.reached) &&
        (answer.outcome == Outcome::Answered || answer.outcome == Outcome::Failed ||
         answer.outcome == Outcome::CutOff))
        return PresenceAnswer::Offline;
    const bool onImageHost =
        std::any_of(imagePrefixes.cbegin(), imagePrefixes.cend(),
                    [&answer](const QString &prefix) { return answer.reached.startsWith(prefix); });
    // An answer longer than any status picture is none.
    if (answer.answeredWith2xx() && answer.bodyWhole && answer.contentType.startsWith(u"image/") &&
        onImageHost)
        return PresenceAnswer::Online;
    return PresenceAnswer::Failed;
}

QString presenceFailureReason(const Located &answer) {
    switch (answer.outcome) {
    case Located::Outcome::Failed:
    case Located::Outcome::CutShort:
        return QStringLiteral("no-connection");
    case Located::Outcome::TimedOut:
        return QStringLiteral("timed-out");
    case Located::Outcome::Refused:
        return QStringLiteral("refused");
    case Located::Outcome::CutOff:
        return QStringLiteral("cut-off");
    case Located::Outcome::TooManyHops:
        return QStringLiteral("too-many-redirects");
    case Located::Outcome::Answered:
        break;
    }
    if (!answer.bodyWhole)
        return QStringLiteral("too-large");
    if (!answer.answeredWith2xx())
        return QStringLiteral("http-error");
    return QStringLiteral("not-a-status-picture");
}

QqPresenceAnswer judgeQqPresence(const Located &answer) {
    switch (answer.outcome) {
    case Located::Outcome::Failed:
    case Located::Outcome::CutShort:
        return QqPresenceAnswer::NoConnection;
    case Located::Outcome::TimedOut:
        return QqPresenceAnswer::TimedOut;
    case Located::Outcome::CutOff:
        return QqPresenceAnswer::CutOff;
    case Located::Outcome::TooManyHops:
    case Located::Outcome::Refused:
        return QqPresenceAnswer::NoPicture;
    case Located::Outcome::Answered:
        break;
    }
    return answer.answeredWith2xx() && answer.bodyWhole ? QqPresenceAnswer::Picture
                                                        : QqPresenceAnswer::NoPicture;
}

} // namespace lanque
