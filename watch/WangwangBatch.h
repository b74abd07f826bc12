#pragma once

#include "addresses/ServiceAddresses.h"
#include "platform/PresenceAsker.h"
#include "rules/PresenceRule.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace lanque {

// The shortest interval between a watch's rounds: the service is not to be hammered.
inline constexpr std::chrono::seconds ShortestWatch{30};
// The interval of a watch that names none, and of the window's.
inline constexpr std::chrono::seconds DefaultWatch{60};

// What one question about an account came to: all that is printed of it.
struct AccountAnswer {
    PresenceAnswer presence = PresenceAnswer::Failed;
    QString reached;
    int httpStatus = 0;
    // Why it failed, one word (presenceFailureReason); empty for an answer.
    QString reason;
};

// Asks the Wangwang presence service about many accounts, as the window asks
// about one (the same address, loader and rule), a few at a time, and reports
// each answer in the order given as soon as it and every one before it are
// in. A round asks every account once; it can be started again. Only the
// answers not yet reported are kept, and of those only what is printed.
class WangwangBatch final : public QObject {
    Q_OBJECT
public:
    // Questions under way at once: politeness first, then speed.
    static constexpr int AtOnce = 4;

    // Makes a question of its own for each of the AtOnce places.
    using AskPresence = std::function<std::unique_ptr<PresenceAsker>()>;

    // What `ask` makes is destroyed with the batch.
    WangwangBatch(const EndpointSettings &settings, QStringList accounts, const AskPresence &ask,
                  QObject *parent = nullptr);
    ~WangwangBatch() override;

    const QStringList &accounts() const { return m_accounts; }
    // Asks every account once; `roundEnded` comes once each is reported.
    void startRound();
    // Asks nothing more, and reports nothing more.
    void stop();

Q_SIGNALS:
    void answered(int account, const lanque::AccountAnswer &answer);
    void roundEnded(bool everyAccountAnswered);

private:
    void askNext(int slot);
    void reportReady();

    const ServiceAddresses m_addresses;
    // What the presence rule compares every answer with.
    const QStringList m_offlineImages;
    const QStringList m_imagePrefixes;
    const QStringList m_accounts;
    std::vector<std::unique_ptr<PresenceAsker>> m_askers;
    std::vector<int> m_asking;           // by slot: the account it asks about, or -1
    QHash<int, AccountAnswer> m_waiting; // answered, not yet reported
    int m_nextToAsk = 0;
    int m_nextToReport = 0;
    bool m_anyFailed = false;
    bool m_stopped = false;
};

} // namespace lanque
