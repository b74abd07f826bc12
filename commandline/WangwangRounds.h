#pragma once

#include "commandline/PresenceOutput.h"
#include "commandline/WangwangBatch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>
#include <vector>

namespace lanque {

class DesktopNotifier;

// lanque --wangwang: prints each account's answer, once; with a watch, then
// asks again every `interval` and prints a line, with its time, only when an
// account's answer changes. A failed question does not count as going
// offline: a run of failures is printed once, and the account's last known
// answer stays; `notifier`, when there is one, hears of each account that
// comes online.
class WangwangRounds final : public QObject {
    Q_OBJECT
public:
    WangwangRounds(WangwangBatch &batch, PresenceOutput &output,
                   std::optional<std::chrono::milliseconds> interval,
                   DesktopNotifier *notifier = nullptr, QObject *parent = nullptr);

    void start();
    // A watch that ends by itself once `rounds` have ended.
    void endAfter(int rounds) { m_lastRound = rounds; }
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
    DesktopNotifier *const m_notifier;
    // By account: the answer last printed, and the last one the service gave.
    std::vector<PresenceAnswer> m_printed;
    std::vector<std::optional<PresenceAnswer>> m_known;
    int m_round = 0;
    int m_lastRound = 0; // none when 0
    bool m_lastRoundAnswered = false;
    QElapsedTimer m_roundStarted;
    QTimer m_nextRound;
};

} // namespace lanque
