// Whose connection the gate takes: a socket held by one of this process's
// descendants, never by another process of the same user beside it.
#include "gate/PeerOwner.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lanque::gate;

namespace {

// A process that opens a socket, writes its inode to `report`, and waits to be ended.
pid_t socketHolder(int report) {
    const pid_t child = fork();
    if (child == 0) {
        const int held = socket(AF_INET, SOCK_STREAM, 0);
        struct stat status {};
        fstat(held, &status);
        const quint64 inode = status.st_ino;
        (void)!write(report, &inode, sizeof inode);
        pause();
        _exit(0);
    }
    return child;
}

quint64 inodeFrom(int report) {
    quint64 inode = 0;
    return read(report, &inode, sizeof inode) == ssize_t(sizeof inode) ? inode : 0;
}

void end(pid_t process) {
    ::kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

struct Question {
    quint64 socket;
    pid_t startedForIt = 0; // ended once it is answered
};

// What a fresh process of this one's says of the socket `prepare` gives it,
// prepared there: 1 held by a descendant, 0 not, -1 no answer. The look keeps
// what it read a while, so each question is a process of its own.
template <class Prepare> int askedApart(Prepare prepare) {
    int answer[2];
    if (pipe(answer) != 0)
        return -1;
    const pid_t asker = fork();
    if (asker == 0) {
        const Question question = prepare();
        const char held = descendantHolds(question.socket) ? 1 : 0;
        if (question.startedForIt)
            end(question.startedForIt);
        (void)!write(answer[1], &held, 1);
        _exit(0);
    }
    close(answer[1]);
    char held = -1;
    const bool answered = read(answer[0], &held, 1) == 1;
    close(answer[0]);
    waitpid(asker, nullptr, 0);
    return answered ? held : -1;
}

} // namespace

class TestPeerOwner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The socket of a process beside the asker, a child of the same parent, is not its.
    void aSiblingsSocketIsForeign() {
        int report[2];
        QVERIFY(pipe(report) == 0);
        const pid_t sibling = socketHolder(report[1]);
        const quint64 inode = inodeFrom(report[0]);
        QVERIFY(inode != 0);
        const int held = askedApart([inode] { return Question{inode}; });
        end(sibling);
        QCOMPARE(held, 0);
    }

    // A positive control: the socket of the asker's own child is its.
    void aChildsSocketIsOurs() {
        int report[2];
        QVERIFY(pipe(report) == 0);
        const int held = askedApart([&report] {
            const pid_t child = socketHolder(report[1]);
            return Question{inodeFrom(report[0]), child};
        });
        QCOMPARE(held, 1);
    }

    // The processes are read again no sooner than 250 ms after the last
    // read: a child started since is seen then, not before.
    void aNewChildIsSeenOnceTheProcessesAreReadAgain() {
        struct Seen {
            char before = -1, after = -1;     // held: 1, not: 0
            qint64 beforeMs = 0, afterMs = 0; // since the first read
        } seen;
        int answer[2];
        QVERIFY(pipe(answer) == 0);
        const pid_t asker = fork();
        if (asker == 0) {
            QElapsedTimer clock;
            (void)descendantHolds(1); // no socket's: the processes are read now
            clock.start();
            int report[2];
            Seen found;
            if (pipe(report) == 0) {
                const pid_t child = socketHolder(report[1]);
                const quint64 inode = inodeFrom(report[0]);
                found.beforeMs = clock.elapsed();
                found.before = descendantHolds(inode) ? 1 : 0;
                QThread::msleep(ulong(std::max<qint64>(0, 350 - clock.elapsed())));
                found.afterMs = clock.elapsed();
                found.after = descendantHolds(inode) ? 1 : 0;
                end(child);
            }
            (void)!write(answer[1], &found, sizeof found);
            _exit(0);
        }
        close(answer[1]);
        const bool answered = read(answer[0], &seen, sizeof seen) == ssize_t(sizeof seen);
        close(answer[0]);
        waitpid(asker, nullptr, 0);
        QVERIFY(answered);
        if (seen.beforeMs > 200 || seen.afterMs > 450)
            QSKIP("the machine was too slow to tell 250 ms from twice that");
        QCOMPARE(seen.before, char(0));
        QCOMPARE(seen.after, char(1));
    }
};

QTEST_APPLESS_MAIN(TestPeerOwner)
#include "test_peer_owner.moc"
