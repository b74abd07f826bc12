/*
 * Asks the presence of a list of accounts, a few at a time, and prints the results in the order
 * given. Each slot has its own locator and one open question; an answer is judged, stored under
 * its account's index, printed as soon as all before it are, and followed by the slot's next
 * question. Everything runs through signals, so an event loop must be running after start().
 */
#include "app/WangwangBatch.h"

#include "rules/PresenceRule.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace lanque {

WangwangBatch::WangwangBatch(const EndpointSettings &settings, QStringList accounts, bool json,
                             std::FILE *out, QObject *parent)
    : QObject(parent)
    , m_addresses(settings)
    , m_offlineImages(m_addresses.WangwangOfflineImageAddresses())
    , m_imagePrefixes(m_addresses.WangwangImagePrefixes())
    , m_accounts(std::move(accounts))
    , m_json(json)
    , m_out(out) {
    // One empty place for each account; a place without a value means that no answer has come yet.
    m_results.resize(m_accounts.size());
    for (int slot = 0; slot < AtOnce && slot < m_accounts.size(); ++slot) {
        m_locators.push_back(m_presence.createLocator(settings.ServiceSites));
        m_asking.append(-1);
        connect(m_locators.back().get(), &Locator::Answered, this,
                [this, slot](QuestionId, const Located &answer) {
                    // Frees the slot and recovers which account it was asking about, before
                    // askNext gives it another.
                    const int account = std::exchange(m_asking[slot], -1);
                    const PresenceAnswer judged =
                        judgePresence(answer, m_offlineImages, m_imagePrefixes);
                    // Once set it stays set, whatever later answers say.
                    m_anyFailed = m_anyFailed || judged == PresenceAnswer::Failed;
                    m_results[account] =
                        Result{judged == PresenceAnswer::Online    ? QStringLiteral("online")
                               : judged == PresenceAnswer::Offline ? QStringLiteral("offline")
                                                                   : QStringLiteral("failed"),
                               answer};
                    printReady();
                    askNext(slot);
                });
    }
}

WangwangBatch::~WangwangBatch() = default;

void WangwangBatch::start() {
    // Without accounts no answer would ever arrive to reach the emit in printReady.
    if (m_accounts.isEmpty())
        return Q_EMIT finished();
    for (int slot = 0; slot < int(m_locators.size()); ++slot)
        askNext(slot);
}

void WangwangBatch::askNext(int slot) {
    if (m_nextToAsk >= m_accounts.size())
        return;
    const int account = m_nextToAsk++;
    // Noted before the question goes out, since the answer's handler looks the account up here.
    m_asking[slot] = account;
    m_locators.at(slot)->Locate(m_addresses.WangwangPresenceAddress(m_accounts.at(account)));
}

void WangwangBatch::printReady() {
    // Stops at the first gap. If the third of three accounts is answered first, nothing is
    // printed; the first answer then prints one line, and the second prints two.
    while (m_nextToPrint < m_results.size() && m_results.at(m_nextToPrint)) {
        const Result &result = *m_results.at(m_nextToPrint);
        const QString &account = m_accounts.at(m_nextToPrint);
        QByteArray line;
        if (m_json) {
            const QJsonObject object{{QStringLiteral("account"), account},
                                     {QStringLiteral("status"), result.status},
                                     {QStringLiteral("reached"), result.answer.reached},
                                     {QStringLiteral("http_status"), result.answer.status}};
            line = QJsonDocument(object).toJson(QJsonDocument::Compact);
        } else {
            line = (account + u'\t' + result.status).toUtf8();
        }
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), m_out);
        // Lets a reader at the other end of a pipe see each line at once instead of when the
        // buffer fills.
        std::fflush(m_out);
        ++m_nextToPrint;
    }
    // True once the last missing result has been printed; the askNext that follows finds no
    // account left.
    if (m_nextToPrint == m_results.size())
        Q_EMIT finished();
}

} // namespace lanque
