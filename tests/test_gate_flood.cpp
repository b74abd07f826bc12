// Another user floods the engine's gate with connections: the window answers,
// a presence question and a chat still work, the program stays idle, and it
// holds no more descriptors than before.
#include "tests/support/EngineProcesses.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lanque;
using test::EngineWindow;

namespace {

constexpr int Flood = 10000;

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// The gate's port, from what the engine was told as it started.
// The gate's port, as the engine process's flags name it.
quint16 gatePort(qint64 engine) {
    const QByteArray flags = test::environmentOf(engine, "QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray mark = "--proxy-server=socks5://127.0.0.1:";
    const qsizetype at = flags.indexOf(mark);
    if (at < 0)
        return 0;
    return quint16(flags.mid(at + mark.size()).split(' ').first().toUInt());
}

// A socket connected to `port` on loopback, or -1.
int connectedTo(quint16 port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0)
        return socket;
    if (socket >= 0)
        close(socket);
    return -1;
}

// A child process that runs until its parent tells it to end.
struct Child {
    ~Child() {
        if (pid <= 0)
            return;
        (void)!write(told[1], "x", 1);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    int told[2] = {-1, -1};
};

// A process of user `uid` that opens `count` connections to `port` and
// holds them until told: it says how many it opened, once they all are.
struct Flooder : Child {
    Flooder(quint16 port, uid_t uid, int count) {
        if (pipe(said) != 0 || pipe(told) != 0)
            return;
        pid = fork();
        if (pid != 0) {
            close(said[1]);
            close(told[0]);
            return;
        }
        const rlimit room{rlim_t(count + 64), rlim_t(count + 64)};
        setrlimit(RLIMIT_NOFILE, &room);
        if (setuid(uid) != 0)
            _exit(1);
        int opened = 0;
        for (int i = 0; i < count; ++i) {
            if (connectedTo(port) >= 0)
                ++opened;
        }
        (void)!write(said[1], &opened, sizeof opened);
        char go;
        (void)!read(told[0], &go, 1);
        _exit(0);
    }
    // How many it opened, once it has.
    int opened() {
        int count = -1;
        return read(said[0], &count, sizeof count) == sizeof count ? count : -1;
    }
    int said[2] = {-1, -1};
};

// A process of this user that connects to `port` and greets it as a SOCKS
// client would, `perSecond` times a second, until told; it keeps the last
// few connections open.
struct Greeter : Child {
    Greeter(quint16 port, int perSecond) {
        if (pipe(told) != 0)
            return;
        pid = fork();
        if (pid != 0) {
            close(told[0]);
            return;
        }
        int held[16];
        std::fill(std::begin(held), std::end(held), -1);
        for (int i = 0;; ++i) {
            pollfd stop{told[0], POLLIN, 0};
            if (poll(&stop, 1, 1000 / perSecond) != 0)
                _exit(0);
            const int socket = connectedTo(port);
            if (socket >= 0)
                (void)!write(socket, "\x05\x01\x00", 3);
            int &slot = held[i % 16];
            if (slot >= 0)
                close(slot);
            slot = socket;
        }
    }
};

} // namespace

class TestGateFlood : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two programs of the same user greet the gate again and again: each of
    // their connections is checked, and refused, without holding up the
    // program's own, and a chat reaches the client at once.
    void aSameUsersFloodHoldsNothingUp() {
        EngineWindow w;
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        const quint16 port = gatePort(w.platform.engine.processId());
        QVERIFY(port != 0);
        Greeter one(port, 100);
        Greeter two(port, 100);
        QVERIFY(one.pid > 0 && two.pid > 0);
        QTest::qWait(500); // the flood under way
        QElapsedTimer chat;
        chat.start();
        w.qq(w.c().cmdQliao, QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.platform.shell.opened.isEmpty(), 20000);
        QVERIFY2(chat.elapsed() < 2000, qPrintable(QString::number(chat.elapsed())));
        w.qq(w.c().cmdQchaxun, QStringLiteral("123456"));
        QTRY_VERIFY_WITH_TIMEOUT(w.showsGreenPicture(), 20000);
    }

    void anotherUsersFloodChangesNothing() {
        if (geteuid() != 0)
            QSKIP("taking another user's part needs root");
        EngineWindow w;
        QVERIFY(w.shown);
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        const quint16 port = gatePort(w.platform.engine.processId());
        QVERIFY2(port != 0, qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());
        const int descriptors = openDescriptors();

        const double cpuBefore = test::processSeconds();
        QElapsedTimer wall;
        wall.start();
        Flooder flood(port, 65534, Flood);
        QVERIFY(flood.pid > 0);
        // Its connections are all made while the window goes on as ever.
        int opened = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                pollfd ready{flood.said[0], POLLIN, 0};
                if (poll(&ready, 1, 0) == 1)
                    opened = flood.opened();
                return opened >= 0;
            },
            60000));
        // Under load, the system may drop the odd one.
        QVERIFY2(opened > Flood * 99 / 100, qPrintable(QString::number(opened)));
        QTest::qWait(1000);
        const double busy = (test::processSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000);
        QVERIFY2(busy < 0.5, qPrintable(QString::number(busy)));
        QVERIFY2(openDescriptors() < descriptors + 32,
                 qPrintable(QStringLiteral("%1 then %2").arg(descriptors).arg(openDescriptors())));

        // With the flood still held, the window answers a presence question and a chat.
        w.qq(w.c().cmdQchaxun, QStringLiteral("123456"));
        QTRY_VERIFY_WITH_TIMEOUT(w.showsGreenPicture(), 20000);
        w.qq(w.c().cmdQliao, QStringLiteral("55556"));
        QTRY_VERIFY_WITH_TIMEOUT(w.allBlue(), 20000);
        const auto chats =
            std::count_if(w.server.targets.cbegin(), w.server.targets.cend(),
                          [](const QByteArray &t) { return t.contains("Uin=55556&"); });
        QCOMPARE(chats, 2);
    }
};

#include "test_gate_flood.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestGateFlood>(argc, argv);
}
