// A presence question on the way the program asks it: the asker through
// the gate, against a loopback service. An answer is read whole, whatever its
// size and coding, and judged at once; each way it can fail is told apart.
#include "presence/module/NetworkAsker.h"
#include "presence/module/PresenceRoute.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

using namespace lanque;
using test::LoopbackServer;
using namespace std::chrono_literals;

namespace {

// Where the gate's and the asker's buffers end: a body that crosses one
// must be read on past it.
constexpr qsizetype ReadAhead = 64 * 1024;
constexpr qsizetype Backlog = 256 * 1024;
// The longest answer read, and what a body that long can come to on the wire,
// as figures: a limit that changes fails here.
constexpr qsizetype Limit = 1024 * 1024;
constexpr qsizetype WireLimit = Limit + 64 * 1024;

// Bytes that no coding shrinks, so a gzip body is as long on the wire.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &byte : bytes)
        byte = char(generator.generate() & 0xff);
    return bytes;
}

// A gzip member of `wireSize` bytes or a little more that inflates to nothing:
// empty stored blocks, then the last one.
QByteArray gzipOfNothing(qsizetype wireSize) {
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    const QByteArray emptyBlock("\x00\x00\x00\xff\xff", 5);
    while (gzip.size() < wireSize)
        gzip += emptyBlock;
    gzip += QByteArray("\x03\x00", 2); // the last block, fixed and empty
    gzip += QByteArray(8, '\0');       // CRC and length of nothing
    return gzip;
}

struct Body {
    QByteArray inflated; // what the answer holds
    bool gzip = false;
};

} // namespace

class TestPresenceRoute : public QObject {
    Q_OBJECT

    QHash<QByteArray, Body> m_bodies;
    LoopbackServer m_server{[this](const QByteArray &target) {
        if (target == "/silent") {
            LoopbackServer::Response silent;
            silent.answered = false;
            return silent;
        }
        if (target == "/cut-off") { // promises more than it sends, then closes
            LoopbackServer::Response cut;
            cut.raw =
                "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 20000\r\n\r\n" +
                noise(5000);
            return cut;
        }
        if (target == "/nothing-on-the-wire") {
            LoopbackServer::Response nothing = LoopbackServer::image(gzipOfNothing(WireLimit + 1));
            nothing.headers = "Content-Encoding: gzip\r\n";
            return nothing;
        }
        const Body body = m_bodies.value(target);
        LoopbackServer::Response answer =
            LoopbackServer::image(body.gzip ? test::gzipped(body.inflated, 1) : body.inflated);
        if (body.gzip)
            answer.headers = "Content-Encoding: gzip\r\n";
        return answer;
    }};

    // Asks `address` through a route of its own, and returns its one answer;
    // `busyMs`: how long the thread is held right after the question, as a
    // window busy with something else would hold it.
    std::optional<ServiceReply> ask(const QString &address, std::chrono::milliseconds timeLimit,
                                    int busyMs = 0) {
        network::PresenceRoute route(test::loopbackSites());
        NetworkAsker asker([&route]() -> QNetworkAccessManager & { return route.network; },
                           test::loopbackSites(), timeLimit);
        std::optional<ServiceReply> answer;
        connect(&asker, &PresenceAsker::answered, this,
                [&answer](QuestionId, const ServiceReply &reply) { answer = reply; });
        asker.ask(address);
        if (busyMs)
            QTimer::singleShot(0, this, [busyMs] { QThread::msleep(ulong(busyMs)); });
        if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000))
            return std::nullopt;
        return answer;
    }

private Q_SLOTS:
    // Every size up to the limit is read to its end and comes whole; past it,
    // the answer is ended at the limit, and either way at once, long before
    // the time limit.
    void answersAreReadWhole_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("whole");
        const auto row = [](const QByteArray &name, qsizetype size, bool whole) {
            for (const bool gzip : {false, true}) {
                QTest::newRow(name + (gzip ? ", gzip" : ", plain")) << size << gzip << 0 << whole;
            }
        };
        row("small", 874, true);
        row("the read-ahead", ReadAhead, true);
        row("just past the read-ahead", ReadAhead + 1, true);
        row("just under the backlog", Backlog - 1, true);
        row("the backlog", Backlog, true);
        row("just past the backlog", Backlog + 1, true);
        row("three backlogs", 3 * Backlog + 7, true);
        row("just under the limit", Limit - 1, true);
        row("the limit", Limit, true);
        row("just past the limit", Limit + 1, false);
        row("twice the limit", 2 * Limit, false);
        // A reader held up while the whole answer arrives and the service closes.
        QTest::newRow("past the backlog, the reader busy") << Backlog + 1 << false << 300 << true;
        QTest::newRow("the limit, the reader busy") << Limit << false << 300 << true;
        QTest::newRow("the limit, gzip, the reader busy") << Limit << true << 300 << true;
    }
    void answersAreReadWhole() {
        QFETCH(qsizetype, size);
        QFETCH(bool, gzip);
        QFETCH(int, busyMs);
        QFETCH(bool, whole);
        const QByteArray path = "/body-" + QByteArray::number(size) + (gzip ? "-gzip" : "");
        m_bodies.insert(path, {noise(size), gzip});
        QElapsedTimer clock;
        clock.start();
        // A time limit far above what reading takes, so that an answer held
        // up shows as one that timed out.
        const std::optional<ServiceReply> answer =
            ask(m_server.url(QString::fromLatin1(path)), 10s, busyMs);
        QVERIFY(answer);
        QCOMPARE(answer->outcome, Ended::Loaded);
        QCOMPARE(answer->status, 200);
        QCOMPARE(answer->bodyWhole, whole);
        const QByteArray expected = m_bodies.value(path).inflated.left(Limit);
        QCOMPARE(answer->body.size(), expected.size());
        QVERIFY(answer->body == expected);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // An answer whose coding inflates to nothing is read no further than a
    // body under the limit could come to on the wire.
    void aBodyOfNothingStopsAtTheWireLimit() {
        const std::optional<ServiceReply> answer =
            ask(m_server.url(QStringLiteral("/nothing-on-the-wire")), 10s);
        QVERIFY(answer);
        QCOMPARE(answer->outcome, Ended::Loaded);
        QCOMPARE(answer->bodyWhole, false);
        QVERIFY(answer->body.isEmpty());
    }

    // No connection, no answer in time and an answer that broke off are each
    // their own outcome; the one that broke off keeps its status.
    void failuresAreToldApart_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing listens")
            << QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort())
            << int(Ended::Failed) << 0;
        QTest::newRow("silent") << m_server.url(QStringLiteral("/silent")) << int(Ended::TimedOut)
                                << 0;
        QTest::newRow("cut off") << m_server.url(QStringLiteral("/cut-off")) << int(Ended::CutOff)
                                 << 200;
    }
    void failuresAreToldApart() {
        QFETCH(QString, address);
        QFETCH(int, outcome);
        QFETCH(int, status);
        const std::optional<ServiceReply> answer = ask(address, 1s);
        QVERIFY(answer);
        QCOMPARE(int(answer->outcome), outcome);
        QCOMPARE(answer->status, status);
        QVERIFY(answer->body.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPresenceRoute)

#include "test_presence_route.moc"
