#include "commandline/WangwangRounds.h"

#include "platform/RoundClock.h"

namespace lanque {

WangwangRounds::WangwangRounds(WangwangBatch &batch, PresenceOutput &output,
                               std::optional<std::chrono::milliseconds> interval, RoundClock &clock,
                               CameOnline cameOnline, QObject *parent)
    : QObject(parent)
    , m_batch(batch)
    , m_output(output)
    , m_interval(interval)
    , m_clock(clock)
    , m_cameOnline(std::move(cameOnline))
    , m_printed(std::size_t(batch.accounts().size()), PresenceAnswer::Failed)
    , m_known(std::size_t(batch.accounts().size())) {
    connect(&m_clock, &RoundClock::due, this, &WangwangRounds::startRound);
    connect(&m_batch, &WangwangBatch::answered, this, &WangwangRounds::onAnswered);
    connect(&m_batch, &WangwangBatch::roundEnded, this, &WangwangRounds::onRoundEnded);
}

void WangwangRounds::start() {
    startRound();
}

int WangwangRounds::exitCode() const {
    return m_output.failed() || !m_lastRoundAnswered ? 1 : 0;
}

void WangwangRounds::startRound() {
    ++m_round;
    m_roundStarted = m_clock.now();
    m_batch.startRound();
}

void WangwangRounds::onAnswered(int account, const AccountAnswer &answer) {
    const auto index = std::size_t(account);
    const bool first = m_round == 1;
    if (first || answer.presence != m_printed[index]) {
        const QString &name = m_batch.accounts().at(account);
        if (!m_output.write(name, answer,
                            first ? std::nullopt
                                  : std::optional<QDateTime>(QDateTime::currentDateTime()))) {
            m_batch.stop();
            m_clock.cancel();
            return Q_EMIT finished();
        }
        m_printed[index] = answer.presence;
    }
    if (answer.presence == PresenceAnswer::Failed)
        return;
    const bool cameOnline = !first && answer.presence == PresenceAnswer::Online &&
                            m_known[index] != PresenceAnswer::Online;
    m_known[index] = answer.presence;
    if (cameOnline && m_cameOnline)
        m_cameOnline(m_batch.accounts().at(account));
}

void WangwangRounds::onRoundEnded(bool everyAccountAnswered) {
    m_lastRoundAnswered = everyAccountAnswered;
    if (!m_interval)
        return Q_EMIT finished();
    m_clock.wakeForNextRound(*m_interval, m_roundStarted);
}

} // namespace lanque
