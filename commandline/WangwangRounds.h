#pragma once

#include "commandline/PresenceOutput.h"
#include "watch/WangwangBatch.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace lanque {

class RoundClock;

// lanque --wangwang: prints each account's answer, once; with a watch, then
// asks again every `interval` and prints a line, with its time, only when an
// account's answer changes. A failed question does not count as going
// offline: a run of failures is printed once, and the account's last known
// answer stays; `cameOnline`, when given, hears of each account that comes
// online. The rounds keep time by `clock`.
class WangwangRounds final : public QObject {
    Q_OBJECT
public:
    using CameOnline = std::function<void(const QString &account)>;

    WangwangRounds(WangwangBatch &batch, PresenceOutput &output,
                   std::optional<std::chrono::milliseconds> interval, RoundClock &clock,
                   CameOnline cameOnline = {}, QObject *parent = nullptr);

    void start();
    // 0 when the last round answered every account, 1 when one failed or
    // standard output could not be written.
    int exitCode() const;

Q_SIGNALS:
    // No watch (or its last round) and every account printed, or writing failed.
    void finished();

private:
    void onAnswered(int account, const AccountAnswer &answer);
    void onRoundEnded(bool everyAccountAnswered);
    void startRound();

    WangwangBatch &m_batch;
    PresenceOutput &m_output;
    const std::optional<std::chrono::milliseconds> m_interval;
    RoundClock &m_clock;
    const CameOnline m_cameOnline;
    // By account: the answer last printed, and the last one the service gave.
    std::vector<PresenceAnswer> m_printed;
    std::vector<std::optional<PresenceAnswer>> m_known;
    int m_round = 0;
    bool m_lastRoundAnswered = false;
    std::chrono::steady_clock::time_point m_roundStarted;
};

} // namespace lanque
