// The engine's gate on its own: a SOCKS 5 proxy that serves this program's
// processes only, within its limits, and reaches only the service sites.
#include "gate/SiteGate.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProcessTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lanque;
using gate::GateLimits;
using gate::GateReach;
using gate::SiteGate;
using test::LoopbackServer;

namespace {

constexpr int Waiting = 5000;
// What the kernel's buffers on both sides of the gate and the gate's backlog
// hold at most between a side that writes and one that does not read.
constexpr qint64 BuffersAtMost = 24 * 1024 * 1024;

// What came back for a request: the reply code, or -1 when the gate closed
// the connection without one.
int socksConnect(QTcpSocket &client, quint16 gate, const QByteArray &host, quint16 port,
                 quint8 command = 1) {
    if (client.state() != QAbstractSocket::ConnectedState) {
        client.connectToHost(QHostAddress::LocalHost, gate);
        if (!client.waitForConnected(Waiting))
            return -1;
    }
    client.write(QByteArray("\x05\x01\x00", 3));
    QByteArray answer;
    while (answer.size() < 2 && client.waitForReadyRead(Waiting))
        answer += client.read(2 - answer.size());
    if (answer != QByteArray("\x05\x00", 2))
        return -1;
    QByteArray request("\x05", 1);
    request += char(command);
    request += '\0';
    request += '\x03';
    request += char(host.size());
    request += host;
    request += char(port >> 8);
    request += char(port & 0xff);
    client.write(request);
    QByteArray reply;
    while (reply.size() < 10 && client.waitForReadyRead(Waiting))
        reply += client.read(10 - reply.size());
    return reply.size() == 10 ? quint8(reply.at(1)) : -1;
}

// The most the system lets a TCP socket's send buffer grow to.
qint64 sendBufferCeiling() {
    QFile limits(QStringLiteral("/proc/sys/net/ipv4/tcp_wmem"));
    if (!limits.open(QIODevice::ReadOnly))
        return 4 * 1024 * 1024;
    return limits.readAll().simplified().split(' ').value(2).toLongLong();
}

// Everything that comes on `client` until the gate closes it; nothing when it
// is still open after `Waiting`.
std::optional<QByteArray> readToTheEnd(QTcpSocket &client) {
    QByteArray received;
    const bool ended = QTest::qWaitFor(
        [&] {
            client.waitForReadyRead(50);
            received += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState;
        },
        Waiting);
    if (!ended)
        return std::nullopt;
    return received + client.readAll();
}

// Whether the gate closed `client` without a word.
bool closedUnanswered(QTcpSocket &client) {
    const std::optional<QByteArray> received = readToTheEnd(client);
    return received && received->isEmpty();
}

// The greeting, from a process of its own: what the gate answered, in bytes
// (2 when served, 0 when it closed the connection), or -2 when it said nothing
// in time. `uid` other than this one's: the process runs as that user;
// `detached`: it is no longer this process's descendant.
int greetFromAnotherProcess(quint16 gate, uid_t uid, bool detached) {
    int result[2];
    if (pipe(result) != 0)
        return -3;
    const pid_t child = fork();
    if (child == 0) {
        if (detached && fork() != 0)
            _exit(0);
        if (uid != getuid() && setuid(uid) != 0)
            _exit(1);
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(gate);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval patience{3, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        int answered = -2;
        if (connect(socket, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 &&
            write(socket, "\x05\x01\x00", 3) == 3) {
            char answer[2];
            const ssize_t got = read(socket, answer, 2);
            // Closed, or reset with the greeting unread: either way, not served.
            answered = got > 0 ? int(got) : (got < 0 && errno == EAGAIN ? -2 : 0);
        }
        const char said = char(answered);
        (void)!write(result[1], &said, 1);
        _exit(0);
    }
    close(result[1]);
    char said = char(-3);
    const bool heard = read(result[0], &said, 1) == 1;
    close(result[0]);
    waitpid(child, nullptr, 0);
    return heard ? int(said) : -3;
}

// A service that takes a connection and keeps it, reading nothing unless told.
struct HoldingService {
    HoldingService() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setReadBufferSize(reading ? 0 : 1);
                held.append(socket);
            }
        });
    }
    QTcpServer server;
    QList<QTcpSocket *> held;
    bool reading = false;
};

} // namespace

class TestSiteGate : public QObject {
    Q_OBJECT

    LoopbackServer service{[](const QByteArray &) { return LoopbackServer::page("served"); }};
    const QStringList sites{QStringLiteral("127.0.0.1"), QStringLiteral("lanque.test")};
    QList<PortRange> ports() const { return {{service.port(), service.port()}}; }

private Q_SLOTS:
    void init() { service.targets.clear(); }

    // What the engine may ask for, and what it may not; only a request let
    // through reaches the service.
    void whereAConnectionMayGo_data() {
        QTest::addColumn<QStringList>("gateSites");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("listedPort");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("reply");
        QTest::newRow("a site on its port") << sites << QByteArray("127.0.0.1") << true << 1 << 0;
        QTest::newRow("another port") << sites << QByteArray("127.0.0.1") << false << 1 << 2;
        QTest::newRow("an address no site names")
            << sites << QByteArray("127.0.0.2") << true << 1 << 2;
        QTest::newRow("a name off the sites") << sites << QByteArray("localhost") << true << 1 << 2;
        QTest::newRow("a look-alike name")
            << sites << QByteArray("evillanque.test") << true << 1 << 2;
        QTest::newRow("a name with a blank")
            << sites << QByteArray("a b.lanque.test") << true << 1 << 2;
        // Listed as a site, the name resolves to this machine, which no site names.
        QTest::newRow("a site name resolving to loopback")
            << QStringList{QStringLiteral("localhost")} << QByteArray("localhost") << true << 1
            << 2;
        QTest::newRow("a site name resolving to a named address")
            << QStringList{QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}
            << QByteArray("localhost") << true << 1 << 0;
        QTest::newRow("bind") << sites << QByteArray("127.0.0.1") << true << 2 << 7;
        QTest::newRow("udp") << sites << QByteArray("127.0.0.1") << true << 3 << 7;
    }
    void whereAConnectionMayGo() {
        QFETCH(QStringList, gateSites);
        QFETCH(QByteArray, host);
        QFETCH(bool, listedPort);
        QFETCH(int, command);
        QFETCH(int, reply);
        SiteGate gate(GateReach(gateSites, ports()));
        QTcpSocket client;
        const quint16 port = listedPort ? service.port() : LoopbackServer::closedPort();
        QCOMPARE(socksConnect(client, gate.port(), host, port, quint8(command)), reply);
        if (reply != 0) {
            QVERIFY(closedUnanswered(client));
            QVERIFY(service.targets.isEmpty());
            return;
        }
        client.write("GET /through HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        QVERIFY(QTest::qWaitFor(
            [&] {
                client.waitForReadyRead(50);
                answer += client.readAll();
                return answer.endsWith("served");
            },
            Waiting));
        QCOMPARE(service.targets, QList<QByteArray>{"/through"});
    }

    // A greeting that asks for a password, or is no SOCKS 5 at all, is turned away.
    void onlyTheEnginesGreetingIsTaken() {
        SiteGate gate(GateReach(sites, ports()));
        for (const QByteArray &greeting :
             {QByteArray("\x05\x01\x02", 3), QByteArray("\x04\x01\x00", 3),
              QByteArray("GET / HTTP/1.1\r\n\r\n")}) {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, gate.port());
            QVERIFY(client.waitForConnected(Waiting));
            client.write(greeting);
            const std::optional<QByteArray> answer = readToTheEnd(client);
            QVERIFY(answer);
            QVERIFY2(answer->isEmpty() || *answer == QByteArray("\x05\xff", 2),
                     greeting.constData());
        }
    }

    // Another user's connection, or another program's of this user, is closed
    // unanswered; a process of this program is served.
    void onlyThisProgramIsServed() {
        if (geteuid() != 0)
            QSKIP("taking another user's part needs root");
        SiteGate gate(GateReach(sites, ports()));
        QCOMPARE(greetFromAnotherProcess(gate.port(), getuid(), false), 2);
        QCOMPARE(greetFromAnotherProcess(gate.port(), 65534, false), 0);
        QCOMPARE(greetFromAnotherProcess(gate.port(), getuid(), true), 0);
    }

    void connectionsPastTheCapAreClosed() {
        GateLimits limits;
        limits.connections = 3;
        SiteGate gate(GateReach(sites, ports()), limits);
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < limits.connections; ++i) {
            open.push_back(std::make_unique<QTcpSocket>());
            QCOMPARE(socksConnect(*open.back(), gate.port(), "127.0.0.1", service.port()), 0);
        }
        QTcpSocket beyond;
        QCOMPARE(socksConnect(beyond, gate.port(), "127.0.0.1", service.port()), -1);
        // One closes, and there is room again.
        open.front()->disconnectFromHost();
        QTcpSocket next;
        QVERIFY(QTest::qWaitFor(
            [&] {
                next.abort();
                return socksConnect(next, gate.port(), "127.0.0.1", service.port()) == 0;
            },
            Waiting));
    }

    // A connection gets its time to ask; then its tunnel lives while it is
    // used, and ends when it is not.
    void aConnectionHasItsTimes() {
        GateLimits limits;
        limits.request = std::chrono::milliseconds(300);
        limits.idle = std::chrono::milliseconds(600);
        SiteGate gate(GateReach(sites, ports()), limits);
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, gate.port());
        QVERIFY(silent.waitForConnected(Waiting));
        QTcpSocket asking;
        QCOMPARE(socksConnect(asking, gate.port(), "127.0.0.1", service.port()), 0);
        QVERIFY(closedUnanswered(silent));
        // Past the time to ask, the tunnel is open, and carries a request.
        QCOMPARE(asking.state(), QAbstractSocket::ConnectedState);
        asking.write("GET /in-time HTTP/1.1\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(service.targets, QList<QByteArray>{"/in-time"}, Waiting);
        // A tunnel open but unused is ended, at both ends.
        HoldingService holding;
        SiteGate holdingGate(
            GateReach(sites, {{holding.server.serverPort(), holding.server.serverPort()}}), limits);
        QTcpSocket idle;
        QCOMPARE(socksConnect(idle, holdingGate.port(), "127.0.0.1", holding.server.serverPort()),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), 1, Waiting);
        QVERIFY(closedUnanswered(idle));
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.first()->state(), QAbstractSocket::UnconnectedState,
                                  Waiting);
    }

    // The time to ask is its own: a connection that asks nothing is closed
    // when it runs out, long before the idle limit, and within twice it.
    void theTimeToAskIsItsOwn() {
        GateLimits limits;
        limits.request = std::chrono::milliseconds(400);
        limits.idle = std::chrono::seconds(30);
        SiteGate gate(GateReach(sites, ports()), limits);
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, gate.port());
        QVERIFY(silent.waitForConnected(Waiting));
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QAbstractSocket::UnconnectedState, 750);
    }

    // A tunnel that carries bytes is not idle, however long it lasts; once
    // nothing goes through, it is ended at the idle limit.
    void aTunnelInUseIsNotIdle() {
        GateLimits limits;
        limits.idle = std::chrono::milliseconds(400);
        HoldingService holding;
        holding.reading = true;
        SiteGate gate(
            GateReach(sites, {{holding.server.serverPort(), holding.server.serverPort()}}), limits);
        QTcpSocket client;
        QCOMPARE(socksConnect(client, gate.port(), "127.0.0.1", holding.server.serverPort()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), 1, Waiting);
        QTcpSocket *far = holding.held.first();
        // Three times the limit, a byte each way every 100 ms.
        for (int i = 0; i < 12; ++i) {
            client.write("c");
            far->write("s");
            QTest::qWait(100);
            far->readAll();
            client.readAll();
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, Waiting);
    }

    // Each side learns at once that the other has closed, after all it sent.
    void aCloseGoesThrough() {
        HoldingService holding;
        holding.reading = true;
        const quint16 port = holding.server.serverPort();
        SiteGate gate(GateReach(sites, {{port, port}}));
        QTcpSocket engine;
        QCOMPARE(socksConnect(engine, gate.port(), "127.0.0.1", port), 0);
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), 1, Waiting);
        QTcpSocket *peer = holding.held.first();
        engine.write("ping");
        QByteArray arrived;
        QVERIFY(QTest::qWaitFor(
            [&] {
                arrived += peer->readAll();
                return arrived == "ping";
            },
            Waiting));
        engine.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, Waiting);

        QTcpSocket second;
        QCOMPARE(socksConnect(second, gate.port(), "127.0.0.1", port), 0);
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), 2, Waiting);
        holding.held.last()->write(QByteArray(300 * 1024, 'y'));
        holding.held.last()->disconnectFromHost();
        const std::optional<QByteArray> received = readToTheEnd(second);
        QVERIFY(received);
        QCOMPARE(received->size(), 300 * 1024);
    }

    // A service that closes as soon as it has sent has every byte passed on
    // first, though the engine reads slowly: the gate still holds some of
    // them when the close reaches it. Three at once, as the moment the close
    // comes varies.
    void aServiceClosePassesOnItsLastBytes() {
        HoldingService holding;
        holding.reading = true;
        const quint16 port = holding.server.serverPort();
        // The gate keeps little for the engine, so more waits on the service's side.
        GateLimits limits;
        limits.backlog = 4096;
        SiteGate gate(GateReach(sites, {{port, port}}), limits);
        // More than the gate's send buffer can take in: the system's ceiling on it.
        const qint64 sent = 2 * sendBufferCeiling();
        // The engine's side takes little at a time: its window is small.
        const int window = 64 * 1024;
        std::vector<std::unique_ptr<QTcpSocket>> engines;
        for (int i = 0; i < 3; ++i) {
            const int slow = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(gate.port());
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            QCOMPARE(::connect(slow, reinterpret_cast<sockaddr *>(&to), sizeof to), 0);
            auto &engine = *engines.emplace_back(std::make_unique<QTcpSocket>());
            QVERIFY(engine.setSocketDescriptor(slow));
            engine.setReadBufferSize(window);
            QCOMPARE(socksConnect(engine, gate.port(), "127.0.0.1", port), 0);
            QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), i + 1, Waiting);
            holding.held.last()->write(QByteArray(sent, 'y'));
            holding.held.last()->disconnectFromHost();
        }
        QList<qint64> received(3, 0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                bool allEnded = true;
                for (int i = 0; i < 3; ++i) {
                    QTcpSocket &engine = *engines[i];
                    engine.waitForReadyRead(1);
                    received[i] += engine.read(window).size();
                    allEnded = allEnded && engine.state() == QAbstractSocket::UnconnectedState &&
                               engine.bytesAvailable() == 0;
                }
                return allEnded;
            },
            4 * Waiting));
        QCOMPARE(received, QList<qint64>(3, sent));
    }

    // A side that does not read holds the other back: the gate keeps no more
    // than its backlog for it, and passes all on once it reads.
    void aSideThatDoesNotReadHoldsTheOtherBack() {
        LoopbackServer endless{[](const QByteArray &) {
            LoopbackServer::Response response;
            response.streamed = 512 * 1024 * 1024;
            return response;
        }};
        SiteGate gate(GateReach(sites, {{endless.port(), endless.port()}}));
        QTcpSocket engine;
        engine.setReadBufferSize(1);
        QCOMPARE(socksConnect(engine, gate.port(), "127.0.0.1", endless.port()), 0);
        engine.write("GET / HTTP/1.1\r\n\r\n");
        qint64 seen = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const qint64 before = endless.streamedBytes;
                QTest::qWait(300);
                seen = endless.streamedBytes;
                return seen > 0 && seen == before;
            },
            20000));
        QVERIFY2(seen < BuffersAtMost, qPrintable(QString::number(seen)));
        engine.setReadBufferSize(0);
        // Read as fast as it comes, without the pauses of a wait between looks.
        QElapsedTimer reading;
        reading.start();
        // More than all the buffers could have held: the stream goes on.
        while (endless.streamedBytes <= seen + BuffersAtMost + 8 * 1024 * 1024 &&
               reading.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            engine.readAll();
        }
        QVERIFY2(endless.streamedBytes > seen + BuffersAtMost + 8 * 1024 * 1024,
                 qPrintable(QString::number(endless.streamedBytes)));
    }
    void anEngineThatSendsMoreThanIsReadIsHeldBack() {
        HoldingService holding;
        const quint16 port = holding.server.serverPort();
        SiteGate gate(GateReach(sites, {{port, port}}));
        QTcpSocket engine;
        QCOMPARE(socksConnect(engine, gate.port(), "127.0.0.1", port), 0);
        QTRY_COMPARE_WITH_TIMEOUT(holding.held.size(), 1, Waiting);
        const qint64 offered = 2 * BuffersAtMost;
        engine.write(QByteArray(offered, 'z'));
        qint64 left = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const qint64 before = engine.bytesToWrite();
                engine.waitForBytesWritten(300);
                left = engine.bytesToWrite();
                return left == before;
            },
            20000));
        QVERIFY2(offered - left < BuffersAtMost, qPrintable(QString::number(offered - left)));
        QTcpSocket *peer = holding.held.first();
        peer->setReadBufferSize(0);
        qint64 received = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                engine.waitForBytesWritten(10);
                received += peer->readAll().size();
                return received == offered;
            },
            30000));
    }

    // Out of descriptors, the gate waits before it asks the system again, and
    // serves the connection once it can.
    void aFailedAcceptBacksOff() {
        SiteGate gate(GateReach(sites, ports()));
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit usual = limit;
        int answer = -3;
        double busy = 0;
        {
            int result[2];
            QVERIFY(pipe(result) == 0);
            const pid_t child = fork();
            if (child == 0) {
                usleep(200 * 1000);
                const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(gate.port());
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                const timeval patience{5, 0};
                setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
                char said = -2;
                if (::connect(socket, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 &&
                    write(socket, "\x05\x01\x00", 3) == 3) {
                    char reply[2];
                    said = char(read(socket, reply, 2));
                }
                (void)!write(result[1], &said, 1);
                _exit(0);
            }
            close(result[1]);
            // The lowest free descriptor is the limit: no new one can be had.
            const int lowestFree = dup(0);
            close(lowestFree);
            limit.rlim_cur = rlim_t(lowestFree);
            setrlimit(RLIMIT_NOFILE, &limit);
            const double before = test::processSeconds();
            QTest::qWait(1500);
            busy = test::processSeconds() - before;
            setrlimit(RLIMIT_NOFILE, &usual);
            char said = -3;
            if (read(result[0], &said, 1) == 1)
                answer = said;
            close(result[0]);
            waitpid(child, nullptr, 0);
        }
        QVERIFY2(busy < 0.3, qPrintable(QString::number(busy)));
        QCOMPARE(answer, 2);
    }
};

#include "test_site_gate.moc"

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestSiteGate tests;
    return QTest::qExec(&tests, argc, argv);
}
