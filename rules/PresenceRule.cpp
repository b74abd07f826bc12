#include "rules/PresenceRule.h"

#include <QStringList>
#include <algorithm>

namespace lanque {

PresenceAnswer judgePresence(const ServiceReply &answer, const QStringList &offlineImages,
                             const QStringList &imagePrefixes) {
    // The service led to the offline image: what became of the image itself is no matter.
    if (offlineImages.contains(answer.reached) &&
        (answer.outcome == Ended::Loaded || answer.outcome == Ended::Failed ||
         answer.outcome == Ended::CutOff))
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

QString presenceFailureReason(const ServiceReply &answer) {
    switch (answer.outcome) {
    case Ended::Failed:
    case Ended::CutShort:
    // A question ends no other way; were it to, it is no answer.
    case Ended::HandedOff:
    case Ended::NotOpened:
    case Ended::EngineStopped:
        return QStringLiteral("no-connection");
    case Ended::TimedOut:
        return QStringLiteral("timed-out");
    case Ended::Refused:
        return QStringLiteral("refused");
    case Ended::CutOff:
        return QStringLiteral("cut-off");
    case Ended::TooManyHops:
        return QStringLiteral("too-many-redirects");
    case Ended::Loaded:
        break;
    }
    if (!answer.bodyWhole)
        return QStringLiteral("too-large");
    if (!answer.answeredWith2xx())
        return QStringLiteral("http-error");
    return QStringLiteral("not-a-status-picture");
}

QqPresenceAnswer judgeQqPresence(const ServiceReply &answer) {
    switch (answer.outcome) {
    case Ended::Failed:
    case Ended::CutShort:
    // A question ends no other way; were it to, it is no answer.
    case Ended::HandedOff:
    case Ended::NotOpened:
    case Ended::EngineStopped:
        return QqPresenceAnswer::NoConnection;
    case Ended::TimedOut:
        return QqPresenceAnswer::TimedOut;
    case Ended::CutOff:
        return QqPresenceAnswer::CutOff;
    case Ended::TooManyHops:
    case Ended::Refused:
        return QqPresenceAnswer::NoPicture;
    case Ended::Loaded:
        break;
    }
    return answer.answeredWith2xx() && answer.bodyWhole ? QqPresenceAnswer::Picture
                                                        : QqPresenceAnswer::NoPicture;
}

} // namespace lanque
