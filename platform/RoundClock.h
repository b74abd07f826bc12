#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace lanque {

// The time a watch keeps: when a round started, and the wake for the next.
class RoundClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::chrono::steady_clock::time_point now() const = 0;
    // `due` once `delay` has passed; a new wake takes the place of the last.
    virtual void wakeIn(std::chrono::milliseconds delay) = 0;
    virtual void cancel() = 0;

    // The next round an interval after the last one started; at once when
    // that one took longer.
    void wakeForNextRound(std::chrono::milliseconds interval,
                          std::chrono::steady_clock::time_point lastStarted) {
        const auto taken =
            std::chrono::duration_cast<std::chrono::milliseconds>(now() - lastStarted);
        wakeIn(std::max(std::chrono::milliseconds(0), interval - taken));
    }

Q_SIGNALS:
    void due();
};

// The system's steady clock, and a timer on the event loop.
class SteadyRoundClock final : public RoundClock {
    Q_OBJECT
public:
    explicit SteadyRoundClock(QObject *parent = nullptr)
        : RoundClock(parent) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &RoundClock::due);
    }

    std::chrono::steady_clock::time_point now() const override {
        return std::chrono::steady_clock::now();
    }
    void wakeIn(std::chrono::milliseconds delay) override { m_timer.start(delay); }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace lanque
