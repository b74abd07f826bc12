#include "commandline/PresenceOutput.h"
#include "terminal/TerminalLines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>

namespace lanque {

PresenceOutput::PresenceOutput(std::FILE *out, bool json)
    : m_out(out)
    , m_json(json) {}

QString PresenceOutput::statusWord(PresenceAnswer presence) {
    switch (presence) {
    case PresenceAnswer::Online:
        return QStringLiteral("online");
    case PresenceAnswer::Offline:
        return QStringLiteral("offline");
    case PresenceAnswer::Failed:
        break;
    }
    return QStringLiteral("failed");
}

bool PresenceOutput::write(const QString &account, const AccountAnswer &answer,
                           const std::optional<QDateTime> &at) {
    if (m_failed)
        return false;
    const QString status = statusWord(answer.presence);
    const QString time =
        at ? at->toOffsetFromUtc(at->offsetFromUtc()).toString(Qt::ISODate) : QString();
    QByteArray line;
    if (m_json) {
        QJsonObject object{{QStringLiteral("account"), account},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("reached"), answer.reached},
                           {QStringLiteral("http_status"), answer.httpStatus}};
        if (!answer.reason.isEmpty())
            object.insert(QStringLiteral("reason"), answer.reason);
        if (at)
            object.insert(QStringLiteral("time"), time);
        line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    } else {
        line = (account + u'\t' + status).toUtf8();
        if (at)
            line += '\t' + time.toUtf8();
    }
    line += '\n';
    errno = 0;
    if (std::fwrite(line.constData(), 1, size_t(line.size()), m_out) == size_t(line.size()) &&
        std::fflush(m_out) == 0)
        return true;
    m_failed = true;
    if (errno != EPIPE)
        terminal::say(terminal::outputUnwritable(std::strerror(errno ? errno : EIO)));
    return false;
}

} // namespace lanque
