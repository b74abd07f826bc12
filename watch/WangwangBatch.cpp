#include "watch/WangwangBatch.h"

namespace lanque {

WangwangBatch::WangwangBatch(const EndpointSettings &settings, QStringList accounts,
                             const AskPresence &ask, QObject *parent)
    : QObject(parent)
    , m_addresses(settings)
    , m_offlineImages(m_addresses.WangwangOfflineImageAddresses())
    , m_imagePrefixes(m_addresses.WangwangImagePrefixes())
    , m_accounts(std::move(accounts)) {
    for (int slot = 0; slot < AtOnce && slot < m_accounts.size(); ++slot) {
        m_askers.push_back(ask());
        m_asking.push_back(-1);
        connect(m_askers.back().get(), &PresenceAsker::answered, this,
                [this, slot](QuestionId, const ServiceReply &answer) {
                    const int account = std::exchange(m_asking[std::size_t(slot)], -1);
                    if (m_stopped || account < 0)
                        return;
                    // The body goes here: nothing of it is printed.
                    const PresenceAnswer judged =
                        judgePresence(answer, m_offlineImages, m_imagePrefixes);
                    m_anyFailed = m_anyFailed || judged == PresenceAnswer::Failed;
                    m_waiting.insert(account, {judged, answer.reached, answer.status,
                                               judged == PresenceAnswer::Failed
                                                   ? presenceFailureReason(answer)
                                                   : QString()});
                    reportReady();
                    askNext(slot);
                });
    }
}

WangwangBatch::~WangwangBatch() = default;

void WangwangBatch::startRound() {
    m_nextToAsk = 0;
    m_nextToReport = 0;
    m_anyFailed = false;
    if (m_accounts.isEmpty())
        return Q_EMIT roundEnded(true);
    for (int slot = 0; slot < int(m_askers.size()); ++slot)
        askNext(slot);
}

void WangwangBatch::stop() {
    m_stopped = true;
}

void WangwangBatch::askNext(int slot) {
    if (m_stopped || m_nextToAsk >= m_accounts.size())
        return;
    const int account = m_nextToAsk++;
    m_asking[std::size_t(slot)] = account;
    m_askers.at(std::size_t(slot))
        ->ask(m_addresses.WangwangPresenceAddress(m_accounts.at(account)));
}

void WangwangBatch::reportReady() {
    while (!m_stopped && m_waiting.contains(m_nextToReport)) {
        const AccountAnswer answer = m_waiting.take(m_nextToReport);
        Q_EMIT answered(m_nextToReport++, answer);
    }
    if (!m_stopped && m_nextToReport == m_accounts.size())
        Q_EMIT roundEnded(!m_anyFailed);
}

} // namespace lanque
