#include "panels/OnlineReminder.h"
#include "panels/WindowTexts.h"

#include "addresses/ServiceAddresses.h"
#include "panels/WangwangStatus.h"
#include "platform/DesktopServices.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace lanque {

OnlineReminder::OnlineReminder(const WindowModel &window, const ServiceAddresses &addresses,
                               WangwangStatus &status, WangwangBatch::AskPresence ask,
                               std::unique_ptr<RoundClock> clock, OnlineNotifier &notifier,
                               std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_addresses(addresses)
    , m_status(status)
    , m_ask(std::move(ask))
    , m_clock(std::move(clock))
    , m_notifier(notifier)
    , m_interval(interval) {
    connect(&m_status, &WangwangStatus::asked, this, [this] {
        m_asked = m_window.cmbTaobao->currentText();
        m_answered.clear();
        m_note.clear();
        showLink();
    });
    connect(&m_status, &WangwangStatus::answered, this, [this](PresenceAnswer answer) {
        m_answered = answer == PresenceAnswer::Offline ? m_asked : QString();
        showLink();
    });
    connect(m_window.cmbTaobao, &QComboBox::editTextChanged, this, [this] {
        if (m_window.cmbTaobao->currentText() != m_answered)
            m_note.clear();
        showLink();
    });
    connect(m_clock.get(), &RoundClock::due, this, [this] {
        // A wake that was on its way as the watch ended.
        if (!m_batch)
            return;
        m_roundStarted = m_clock->now();
        m_batch->startRound();
    });
    showLink();
}

OnlineReminder::~OnlineReminder() = default;

void OnlineReminder::lblTRemindClick() {
    if (!m_watched.isEmpty())
        stopWatching();
    else if (!m_answered.isEmpty() && m_note.isEmpty() &&
             m_window.cmbTaobao->currentText() == m_answered)
        watch(m_answered);
    showLink();
}

void OnlineReminder::watch(const QString &account) {
    m_watched = account;
    m_failures = 0;
    m_batch = std::make_unique<WangwangBatch>(m_addresses.settings(), QStringList{account}, m_ask);
    connect(m_batch.get(), &WangwangBatch::answered, this,
            [this](int, const AccountAnswer &answer) { onRoundAnswered(answer); });
    // It was answered offline a moment ago: the first round is an interval away.
    m_roundStarted = m_clock->now();
    m_clock->wakeForNextRound(m_interval, m_roundStarted);
}

void OnlineReminder::stopWatching() {
    m_clock->cancel();
    // It may be telling of its answer now: it asks and tells nothing more,
    // and is destroyed, with its question under way, from the event loop.
    if (m_batch) {
        m_batch->stop();
        m_batch.release()->deleteLater();
    }
    m_watched.clear();
}

void OnlineReminder::onRoundAnswered(const AccountAnswer &answer) {
    switch (answer.presence) {
    case PresenceAnswer::Online:
        return cameOnline();
    case PresenceAnswer::Failed:
        if (++m_failures >= FailuresThatEnd)
            return endWithNote(texts::remindFailedTip(m_watched));
        break;
    case PresenceAnswer::Offline:
        m_failures = 0;
        break;
    }
    m_clock->wakeForNextRound(m_interval, m_roundStarted);
}

void OnlineReminder::cameOnline() {
    const QString account = m_watched;
    stopWatching();
    m_answered.clear();
    m_notifier.notifyOnline(account, [self = QPointer<OnlineReminder>(this), account](bool shown) {
        // Said where the link was, until the next query.
        if (self && !shown) {
            self->m_answered = account;
            self->m_note = texts::noNotificationTip(account);
            self->showLink();
        }
    });
    m_notifier.askForAttention(m_window.frmCX);
    // As a query's answer, unless the person's own question is under way:
    // its answer is the one to show.
    if (!m_status.isAsking()) {
        if (m_window.cmbTaobao->currentText() != account)
            assignComboText(m_window.cmbTaobao, account);
        m_status.showOnline();
    }
    showLink();
}

void OnlineReminder::endWithNote(const QString &note) {
    m_answered = m_watched;
    stopWatching();
    m_note = note;
    showLink();
}

void OnlineReminder::showLink() {
    QLabel *link = m_window.lblTRemind;
    const bool watching = !m_watched.isEmpty();
    const bool offered = !m_status.isAsking() && !m_answered.isEmpty() &&
                         m_window.cmbTaobao->currentText() == m_answered;
    const QString tip = watching           ? texts::remindingTip(m_watched)
                        : m_note.isEmpty() ? texts::RemindTip
                                           : m_note;
    link->setText(watching ? texts::RemindCancelCaption : texts::RemindCaption);
    // A note says what became of the watch; the link starts none then.
    link->setEnabled(watching || m_note.isEmpty());
    if (link->toolTip() != tip) {
        link->setToolTip(tip);
        link->setAccessibleDescription(tip);
        QAccessibleEvent changed(link, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    link->setVisible(watching || offered);
}

} // namespace lanque
