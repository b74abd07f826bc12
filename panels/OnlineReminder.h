#pragma once

#include "panels/WindowModel.h"
#include "platform/RoundClock.h"
#include "watch/WangwangBatch.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace lanque {

class OnlineNotifier;
class ServiceAddresses;
class WangwangStatus;

// 上线提醒: after an answer that the account in cmbTaobao is offline, the link
// lblTRemind offers to watch it. Watched, it is asked again every interval,
// as the command line's watch asks it, and the link cancels the watch. Once
// it is online, the person is told beyond the window, the window asks for
// attention, and the status shows it online as a query would. The watch asks
// its own questions: lblTStatus, the badges and the list stay as they are
// while it runs. One account is watched at a time.
class OnlineReminder final : public QObject {
    Q_OBJECT
public:
    // Questions in a row that fail end the watch.
    static constexpr int FailuresThatEnd = 3;

    OnlineReminder(const WindowModel &window, const ServiceAddresses &addresses,
                   WangwangStatus &status, WangwangBatch::AskPresence ask,
                   std::unique_ptr<RoundClock> clock, OnlineNotifier &notifier,
                   std::chrono::milliseconds interval = DefaultWatch, QObject *parent = nullptr);
    ~OnlineReminder() override;

    // The window reports the link's clicks: it starts a watch, or cancels one.
    void lblTRemindClick();

private:
    void watch(const QString &account);
    void stopWatching();
    void onRoundAnswered(const AccountAnswer &answer);
    void cameOnline();
    // Ends the watch with `note` on the link, which then starts none.
    void endWithNote(const QString &note);
    // What the link says and whether it shows, from the state alone.
    void showLink();

    const WindowModel &m_window;
    const ServiceAddresses &m_addresses;
    WangwangStatus &m_status;
    const WangwangBatch::AskPresence m_ask;
    const std::unique_ptr<RoundClock> m_clock;
    OnlineNotifier &m_notifier;
    const std::chrono::milliseconds m_interval;

    QString m_asked;    // the account of the question under way
    QString m_answered; // the account last answered offline
    QString m_watched;  // the account watched, if any
    QString m_note;     // what became of the last watch, until the next query
    std::unique_ptr<WangwangBatch> m_batch;
    std::chrono::steady_clock::time_point m_roundStarted;
    int m_failures = 0;
};

} // namespace lanque
