// Where a page may lead the desktop: the rule on its own, on a clock the test
// sets.
#include "rules/HandOffGrant.h"

#include <QTest>

using namespace lanque;
using namespace std::chrono_literals;

namespace {

// One thing that happens to the guard; `at` is the clock's reading then.
struct Event {
    // Designated initialisers must follow declaration order, so the helpers below depend on the
    // order of these members. A field they leave out takes its default; `kind` and `at` have none
    // and must be given.
    enum Kind { Grant, Arrive, End, LeadElsewhere, Take } kind;
    // Counted from the start of the case, not from the event before: arrive(7000ms) and then
    // handedOff(12000ms) puts the take 5 s after the arrival.
    std::chrono::milliseconds at;
    QString address = {}; // to take
    NavigationId navigation = 1;
    bool taken = false;                                // expected of a take
    QStringList schemes = {QStringLiteral("tencent")}; // granted
};

struct GrantCase {
    const char *name;
    QList<Event> events;
};

const QString Qq = QStringLiteral("tencent://message/?uin=1");
const QString Skype = QStringLiteral("callto://premiumline");

Event grant(std::chrono::milliseconds at, NavigationId navigation = 1) {
    return {.kind = Event::Grant, .at = at, .navigation = navigation};
}
// The empty list has to be spelled out, since a left-out `schemes` would fall back to its default
// and grant tencent.
Event grantOfNothing(std::chrono::milliseconds at) {
    return {.kind = Event::Grant, .at = at, .schemes = {}};
}
Event arrive(std::chrono::milliseconds at, NavigationId navigation = 1) {
    return {.kind = Event::Arrive, .at = at, .navigation = navigation};
}
Event end(std::chrono::milliseconds at, NavigationId navigation = 1) {
    return {.kind = Event::End, .at = at, .navigation = navigation};
}
Event ledElsewhere(std::chrono::milliseconds at, NavigationId navigation = 1) {
    return {.kind = Event::LeadElsewhere, .at = at, .navigation = navigation};
}
Event handedOff(std::chrono::milliseconds at, const QString &address) {
    return {.kind = Event::Take, .at = at, .address = address, .taken = true};
}
Event refused(std::chrono::milliseconds at, const QString &address) {
    return {.kind = Event::Take, .at = at, .address = address, .taken = false};
}

// The time limit runs from the arrival, not from the grant: with no arrival a take at 14000 ms
// passes, while an arrival at 7000 ms allows 12000 ms and refuses 12001 ms. Were the second
// arrival at 10000 ms to count, the take at 12001 ms would be inside its 5 s.
const QList<GrantCase> GrantCases{
    {"while under way", {grant(0ms), handedOff(100ms, Qq)}},
    {"another scheme never", {grant(0ms), refused(100ms, Skype)}},
    {"a scheme in other letter case is that scheme",
     {grant(0ms), handedOff(100ms, QStringLiteral("TENCENT://x"))}},
    {"a slow server: under way after 14 s", {grant(0ms), handedOff(14000ms, Qq)}},
    {"5 s after the page arrived", {grant(0ms), arrive(7000ms), handedOff(12000ms, Qq)}},
    {"later than that", {grant(0ms), arrive(7000ms), refused(12001ms, Qq)}},
    // The engine may say more than once that the page arrived: the first says when.
    {"5 s after the first arrival, however many",
     {grant(0ms), arrive(7000ms), arrive(10000ms), refused(12001ms, Qq)}},
    {"used once", {grant(0ms), handedOff(100ms, Qq), refused(200ms, Qq)}},
    {"a new click ends the last one's",
     {grant(0ms), grant(100ms, 2), arrive(150ms, 1), refused(200ms, Skype)}},
    {"a navigation that failed", {grant(0ms), end(100ms), refused(200ms, Qq)}},
    {"an end of another navigation changes nothing",
     {grant(0ms), end(100ms, 7), handedOff(200ms, Qq)}},
    {"a page that led elsewhere on its own",
     {grant(0ms), arrive(100ms), ledElsewhere(200ms), refused(300ms, Qq)}},
    {"another navigation leading elsewhere changes nothing",
     {grant(0ms), arrive(100ms), ledElsewhere(200ms, 7), handedOff(300ms, Qq)}},
    {"nothing granted", {refused(0ms, Qq)}},
    {"a grant of no scheme", {grantOfNothing(0ms), refused(100ms, Qq)}},
};

// Where a grant stands at `at`, after `events`: used, over unused, or neither.
struct ChanceCase {
    const char *name;
    QList<Event> events;
    std::chrono::milliseconds at;
    // Taken and lapsed are never both true in the table. Both false means the grant is still open,
    // as it is after a refused address.
    bool taken;
    bool lapsed;
};

// A used grant does not turn into a lapsed one: taken at 8000 ms, it still reads as taken at 20000
// ms, well past the 12000 ms at which its page's time ran out.
const QList<ChanceCase> ChanceCases{
    {"under way", {grant(0ms)}, 14000ms, false, false},
    {"used", {grant(0ms), handedOff(100ms, Qq)}, 20000ms, true, false},
    {"refused an address, still open", {grant(0ms), refused(100ms, Skype)}, 200ms, false, false},
    {"ended with no page", {grant(0ms), end(100ms)}, 100ms, false, true},
    {"5 s after the page arrived", {grant(0ms), arrive(7000ms)}, 12000ms, false, false},
    {"later than that", {grant(0ms), arrive(7000ms)}, 12001ms, false, true},
    {"used after the page arrived",
     {grant(0ms), arrive(7000ms), handedOff(8000ms, Qq)},
     20000ms,
     true,
     false},
    {"a new grant is open again",
     {grant(0ms), handedOff(100ms, Qq), grant(200ms, 2)},
     300ms,
     false,
     false},
    {"its arrived page led elsewhere",
     {grant(0ms), arrive(100ms), ledElsewhere(200ms)},
     200ms,
     false,
     true},
    {"nothing granted", {}, 0ms, false, true},
};

} // namespace

class TestHandOffGrant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRule_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < GrantCases.size(); ++i)
            QTest::newRow(GrantCases.at(i).name) << i;
    }
    void theRule() {
        QFETCH(int, index);
        std::chrono::steady_clock::time_point now{};
        const auto start = now;
        // The guard reads the clock through a reference to `now`, so assigning to `now` is what
        // makes time pass. Declared before the guard, `now` also outlives it.
        HandOffGrant guard([&now] { return now; });
        play(guard, now, start, GrantCases.at(index).events);
    }

    // Whether a click's chance to reach its application was used, or is over unused.
    void theChance_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < ChanceCases.size(); ++i)
            QTest::newRow(ChanceCases.at(i).name) << i;
    }
    void theChance() {
        QFETCH(int, index);
        const ChanceCase &chance = ChanceCases.at(index);
        std::chrono::steady_clock::time_point now{};
        const auto start = now;
        HandOffGrant guard([&now] { return now; });
        play(guard, now, start, chance.events);
        // play leaves the clock at the last event, so it is moved on by hand: the used grant was
        // taken at 100 ms and is asked about at 20000 ms.
        now = start + chance.at;
        QCOMPARE(guard.taken(), chance.taken);
        QCOMPARE(guard.lapsed(), chance.lapsed);
    }

private:
    // `now` must be the very variable the guard's clock reads; with a copy, time would stand still
    // for the guard while the events are played.
    static void play(HandOffGrant &guard, std::chrono::steady_clock::time_point &now,
                     std::chrono::steady_clock::time_point start, const QList<Event> &events) {
        for (const Event &event : events) {
            now = start + event.at;
            switch (event.kind) {
            case Event::Grant:
                guard.grant(event.navigation, event.schemes);
                break;
            case Event::Arrive:
                guard.arrived(event.navigation);
                break;
            case Event::End:
                guard.ended(event.navigation);
                break;
            case Event::LeadElsewhere:
                guard.ledElsewhere(event.navigation);
                break;
            case Event::Take:
                // Takes are checked as they are played, since one that succeeds changes the next:
                // after a take at 100 ms, the same address is refused at 200 ms.
                QCOMPARE(guard.take(event.address), event.taken);
                break;
            }
        }
    }
};

// No application object is made: the guard's time comes from the lambda, so the cases wait for no
// timer or event loop.
QTEST_APPLESS_MAIN(TestHandOffGrant)

#include "test_hand_off_grant.moc"
