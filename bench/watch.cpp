// lanque --wangwang --watch as the program runs it, with the rounds
// INTERVAL_MS apart (0: one straight after the other) and an end after
// ROUNDS of them (0: none, until killed): what the watch rows measure.
//   bench_watch ROUNDS INTERVAL_MS ACCOUNT...
#include "commandline/CommandLine.h"
#include "commandline/CommandLineOptions.h"
#include "platform/RoundClock.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class BenchClock final : public lanque::RoundClock {
public:
    BenchClock(int rounds, std::chrono::milliseconds interval)
        : m_rounds(rounds)
        , m_interval(interval) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &RoundClock::due);
    }
    std::chrono::steady_clock::time_point now() const override {
        return std::chrono::steady_clock::now();
    }
    // Called as each round ends.
    void wakeIn(std::chrono::milliseconds) override {
        if (++m_ended == m_rounds)
            return QCoreApplication::exit(0);
        m_timer.start(m_interval);
    }
    void cancel() override { m_timer.stop(); }

private:
    const int m_rounds;
    const std::chrono::milliseconds m_interval;
    int m_ended = 0;
    QTimer m_timer;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return 2;
    lanque::CommandLineOptions options;
    options.action = lanque::CommandLineOptions::Action::AskWangwang;
    options.watch = lanque::DefaultWatch;
    options.accounts = arguments.mid(3);
    BenchClock clock(arguments.at(1).toInt(), std::chrono::milliseconds(arguments.at(2).toInt()));
    return lanque::askWangwang(options, clock);
}
