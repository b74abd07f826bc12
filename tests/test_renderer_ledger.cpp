// When the engine is taken to have stopped for good: the renderers' ledger on
// its own, on processes the test starts for it to end.
#include "engine/process/RendererLedger.h"

#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace lanque::engine;

namespace {

// What happens to a renderer, named by a letter: each letter is a process of
// its own, 0 one that never got a number.
struct Step {
    enum Kind { Show, Kill, Lose } kind;
    char renderer;
};

struct LedgerCase {
    const char *name;
    QList<Step> steps;
    bool stopped;
};

Step show(char renderer) {
    return {Step::Show, renderer};
}
Step kill(char renderer) {
    return {Step::Kill, renderer};
}
Step lose(char renderer) {
    return {Step::Lose, renderer};
}

const QList<LedgerCase> Cases = {
    {"two lost in a row before a document", {lose('a'), lose('b')}, true},
    {"one lost", {lose('a')}, false},
    {"two that never started", {lose('0'), lose('0')}, true},
    {"one process, reported by two pages", {lose('a'), lose('a')}, false},
    {"a document shown between", {lose('a'), show('b'), lose('c')}, false},
    {"a document shown, then two lost", {show('a'), lose('b'), lose('c')}, true},
    {"one that showed a document", {show('a'), lose('a'), lose('b')}, false},
    {"two the program ended", {kill('a'), lose('a'), kill('b'), lose('b')}, false},
    {"ended by the program, then one lost", {kill('a'), lose('a'), lose('b')}, false},
    {"ended by the program between two lost", {lose('a'), kill('b'), lose('b'), lose('c')}, true},
};

} // namespace

class TestRendererLedger : public QObject {
    Q_OBJECT

    QHash<char, qint64> m_processes;

    // A process of its own for `renderer`, for the ledger to end if it will.
    qint64 pidOf(char renderer) {
        if (renderer == '0')
            return 0;
        if (!m_processes.contains(renderer)) {
            const pid_t child = fork();
            if (child == 0) {
                pause();
                _exit(0);
            }
            m_processes.insert(renderer, child);
        }
        return m_processes.value(renderer);
    }

private Q_SLOTS:
    void cleanup() {
        for (const qint64 pid : std::as_const(m_processes)) {
            ::kill(pid_t(pid), SIGKILL);
            waitpid(pid_t(pid), nullptr, 0);
        }
        m_processes.clear();
    }

    void theEngineStopsAfterTwoLostInARow_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < Cases.size(); ++i)
            QTest::newRow(Cases[i].name) << i;
    }
    void theEngineStopsAfterTwoLostInARow() {
        QFETCH(int, index);
        const LedgerCase &c = Cases[index];
        RendererLedger ledger;
        bool stopped = false;
        for (const Step &step : c.steps) {
            const qint64 pid = pidOf(step.renderer);
            switch (step.kind) {
            case Step::Show:
                ledger.showedDocument(pid);
                break;
            case Step::Kill:
                ledger.kill(pid);
                break;
            case Step::Lose:
                stopped = ledger.lost(pid);
                break;
            }
        }
        QCOMPARE(stopped, c.stopped);
        QCOMPARE(ledger.stopped(), c.stopped);
    }

    // The program's own end of a renderer is a real one.
    void aRendererTheProgramEndsIsGone() {
        RendererLedger ledger;
        const pid_t pid = pid_t(pidOf('a'));
        ledger.kill(pid);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGKILL);
        m_processes.clear();
    }
};

QTEST_APPLESS_MAIN(TestRendererLedger)
#include "test_renderer_ledger.moc"
