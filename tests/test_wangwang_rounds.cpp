// lanque --wangwang's rounds on fake questions and a clock of the test's:
// the order of the lines, the places, the changes a watch prints, whom it
// tells, and when the next round starts.
#include "addresses/ServiceAddresses.h"
#include "commandline/PresenceOutput.h"
#include "commandline/WangwangRounds.h"
#include "tests/support/FakePlatform.h"
#include "watch/WangwangBatch.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>

using namespace lanque;
using namespace std::chrono_literals;
using test::FakeAsker;
using test::FakeRoundClock;

// The batch, its rounds and their output on the fakes.
struct Watch {
    // Printed to memory, or to `to`.
    Watch(const QStringList &accounts, std::optional<std::chrono::milliseconds> interval,
          bool json = false, std::FILE *to = nullptr)
        : output(to ? to : out.file, json)
        , batch(settings, accounts,
                [this] {
                    auto asker = std::make_unique<FakeAsker>();
                    askers.append(asker.get());
                    return asker;
                })
        , rounds(batch, output, interval, clock,
                 [this](const QString &account) { toldOnline.append(account); }) {}

    // Standard output, in memory.
    struct Memory {
        Memory() { file = open_memstream(&data, &size); }
        ~Memory() {
            std::fclose(file);
            std::free(data);
        }
        std::FILE *file = nullptr;
        char *data = nullptr;
        size_t size = 0;
    };
    QStringList lines() const {
        QStringList all = QString::fromUtf8(out.data, qsizetype(out.size)).split(u'\n');
        all.removeLast();
        return all;
    }
    // The question under way about `account`, answered with `answer`.
    bool answer(const QString &account, const ServiceReply &answer) {
        for (FakeAsker *asker : askers) {
            if (!asker->asked.isEmpty() &&
                asker->asked.last().contains(QStringLiteral("uid=") + account + u'&') &&
                !answered.contains({asker, asker->lastId})) {
                answered.append({asker, asker->lastId});
                asker->answer(asker->lastId, answer);
                return true;
            }
        }
        return false;
    }
    bool online(const QString &account) {
        return answer(account, FakeAsker::answeredWith(onlineImage));
    }
    bool offline(const QString &account) {
        return answer(account, FakeAsker::answeredWith(offlineImage));
    }
    bool fails(const QString &account) {
        return answer(account,
                      FakeAsker::answeredWith(QStringLiteral("http://wangwang.test:8081/online.ww"),
                                              500, QStringLiteral("text/html"), "<p>down</p>"));
    }
    int questions() const {
        int asked = 0;
        for (const FakeAsker *asker : askers)
            asked += int(asker->asked.size());
        return asked;
    }

    const EndpointSettings settings = test::testSettings();
    const QString offlineImage = ServiceAddresses(settings).WangwangOfflineImageAddress();
    const QString onlineImage = QStringLiteral("http://images.test/online.gif");
    Memory out;
    PresenceOutput output;
    QList<FakeAsker *> askers;
    QList<std::pair<FakeAsker *, QuestionId>> answered;
    FakeRoundClock clock;
    QStringList toldOnline;
    WangwangBatch batch;
    WangwangRounds rounds;
};

namespace {

// A line without the time a watch's change carries, and whether it had one.
std::pair<QString, bool> withoutTime(QString line) {
    static const QRegularExpression time(
        QStringLiteral("\\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d|Z)$"));
    const bool timed = time.match(line).hasMatch();
    return {line.remove(time), timed};
}

} // namespace

class TestWangwangRounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One line an account, in the order given, whatever order the answers come in.
    void answersInTheOrderGiven() {
        Watch w({QStringLiteral("slow"), QStringLiteral("off"), QStringLiteral("seller"),
                 QStringLiteral("error")},
                std::nullopt);
        QSignalSpy finished(&w.rounds, &WangwangRounds::finished);
        w.rounds.start();
        QVERIFY(w.offline(QStringLiteral("off")));
        QVERIFY(w.online(QStringLiteral("seller")));
        QVERIFY(w.fails(QStringLiteral("error")));
        QVERIFY(w.lines().isEmpty()); // the first is not in yet
        QVERIFY(w.online(QStringLiteral("slow")));
        QCOMPARE(w.lines(),
                 (QStringList{QStringLiteral("slow\tonline"), QStringLiteral("off\toffline"),
                              QStringLiteral("seller\tonline"), QStringLiteral("error\tfailed")}));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(w.rounds.exitCode(), 1);
        QVERIFY(w.clock.wakes.isEmpty()); // no watch, no next round
    }

    void everyAccountAnsweredExitsZero() {
        Watch w({QStringLiteral("a"), QStringLiteral("b")}, std::nullopt);
        w.rounds.start();
        QVERIFY(w.offline(QStringLiteral("a")));
        QVERIFY(w.online(QStringLiteral("b")));
        QCOMPARE(w.rounds.exitCode(), 0);
    }

    // Four questions at once, no more: a fifth waits for a place, and takes
    // the first one free.
    void fourAtOnce() {
        QStringList accounts;
        for (int i = 0; i < 6; ++i)
            accounts.append(QStringLiteral("s%1").arg(i));
        Watch w(accounts, std::nullopt);
        w.rounds.start();
        QCOMPARE(w.askers.size(), WangwangBatch::AtOnce);
        QCOMPARE(w.questions(), 4);
        QVERIFY(w.online(QStringLiteral("s2")));
        QCOMPARE(w.questions(), 5);
        QVERIFY(w.askers.at(2)->asked.last().contains(u"uid=s4&"));
        QVERIFY(w.online(QStringLiteral("s0")));
        QCOMPARE(w.questions(), 6);
        QVERIFY(w.lines().size() == 1);
    }

    // A watch prints each account's first answer, then only its changes,
    // each once and with its time; a run of failures is one line, and the
    // answer after it is printed again. Whom it tells: only an account that
    // came online, not its first answer, not one back from failures as it was.
    void aWatchPrintsTheChanges() {
        Watch w({QStringLiteral("changing"), QStringLiteral("steady")}, 60s);
        w.rounds.start();
        const QList<const char *> changing{"offline", "online", "failed",  "failed",
                                           "online",  "online", "offline", "offline"};
        for (qsizetype round = 0; round < changing.size(); ++round) {
            if (round > 0)
                w.clock.fire();
            const QByteArray now = changing.at(round);
            QVERIFY(now == "online"    ? w.online(QStringLiteral("changing"))
                    : now == "offline" ? w.offline(QStringLiteral("changing"))
                                       : w.fails(QStringLiteral("changing")));
            QVERIFY(w.online(QStringLiteral("steady")));
            QCOMPARE(w.clock.wakes.size(), round + 1);
        }
        QStringList lines;
        for (qsizetype i = 0; i < w.lines().size(); ++i) {
            const auto [line, timed] = withoutTime(w.lines().at(i));
            // The first round's lines as without a watch; each change with its time.
            QCOMPARE(timed, i >= 2);
            lines.append(line);
        }
        QCOMPARE(
            lines,
            (QStringList{QStringLiteral("changing\toffline"), QStringLiteral("steady\tonline"),
                         QStringLiteral("changing\tonline"), QStringLiteral("changing\tfailed"),
                         QStringLiteral("changing\tonline"), QStringLiteral("changing\toffline")}));
        QCOMPARE(w.toldOnline, QStringList{QStringLiteral("changing")});
        QCOMPARE(w.rounds.exitCode(), 0);
    }

    // Back online after going offline is told again.
    void eachComingOnlineIsTold() {
        Watch w({QStringLiteral("a")}, 60s);
        w.rounds.start();
        for (const bool online : {true, false, true}) {
            QVERIFY(online ? w.online(QStringLiteral("a")) : w.offline(QStringLiteral("a")));
            w.clock.fire();
        }
        QCOMPARE(w.toldOnline, QStringList{QStringLiteral("a")});
        QVERIFY(w.offline(QStringLiteral("a")));
        w.clock.fire();
        QVERIFY(w.online(QStringLiteral("a")));
        QCOMPARE(w.toldOnline, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
    }

    void aWatchSaysWhenInJson() {
        Watch w({QStringLiteral("a")}, 60s, true);
        w.rounds.start();
        QVERIFY(w.offline(QStringLiteral("a")));
        w.clock.fire();
        QVERIFY(w.online(QStringLiteral("a")));
        QCOMPARE(w.lines().size(), 2);
        QVERIFY(!w.lines().at(0).contains(u"\"time\""));
        const QJsonObject change = QJsonDocument::fromJson(w.lines().at(1).toUtf8()).object();
        QCOMPARE(change.value(QStringLiteral("status")).toString(), QStringLiteral("online"));
        QVERIFY(QDateTime::fromString(change.value(QStringLiteral("time")).toString(), Qt::ISODate)
                    .isValid());
    }

    // Each round starts an interval after the last one started, however long
    // its answers took: a slow service does not stretch the watch; one slower
    // than the interval is asked again at once.
    void roundsAreTimedFromTheirStart_data() {
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("wakeMs");
        QTest::newRow("quick") << 0 << 60000;
        QTest::newRow("slow") << 800 << 59200;
        QTest::newRow("slower than the interval") << 61000 << 0;
    }
    void roundsAreTimedFromTheirStart() {
        QFETCH(int, answerMs);
        QFETCH(int, wakeMs);
        Watch w({QStringLiteral("a")}, 60s);
        w.rounds.start();
        for (int round = 0; round < 2; ++round) {
            w.clock.at += std::chrono::milliseconds(answerMs);
            QVERIFY(w.online(QStringLiteral("a")));
            QCOMPARE(w.clock.wakes.last(), std::chrono::milliseconds(wakeMs));
            w.clock.at += w.clock.wakes.last();
            w.clock.fire();
        }
        QCOMPARE(w.questions(), 3);
    }

    // The last round decides the exit status: a failure before it is forgotten.
    void theLastRoundDecidesTheStatus() {
        Watch w({QStringLiteral("a")}, 60s);
        w.rounds.start();
        QVERIFY(w.fails(QStringLiteral("a")));
        QCOMPARE(w.rounds.exitCode(), 1);
        w.clock.fire();
        QVERIFY(w.online(QStringLiteral("a")));
        QCOMPARE(w.rounds.exitCode(), 0);
    }

    // A write that fails ends the watch: nothing more is asked, no next round.
    void aWriteThatFailsEndsIt() {
        std::FILE *full = std::fopen("/dev/full", "w");
        QVERIFY(full);
        Watch w({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                 QStringLiteral("e")},
                60s, false, full);
        QSignalSpy finished(&w.rounds, &WangwangRounds::finished);
        w.rounds.start();
        QVERIFY(w.online(QStringLiteral("a")));
        QCOMPARE(finished.size(), 1);
        QVERIFY(w.clock.cancelled);
        QCOMPARE(w.rounds.exitCode(), 1);
        QVERIFY(w.online(QStringLiteral("b")));
        QCOMPARE(w.questions(), 4); // the fifth is never asked
        QVERIFY(w.clock.wakes.isEmpty());
        std::fclose(full);
    }
};

QTEST_GUILESS_MAIN(TestWangwangRounds)
#include "test_wangwang_rounds.moc"
