// The renderer of a page runs in the engine's sandbox for an ordinary user: a
// seccomp filter on its system calls, and namespaces of its own, apart from
// the engine process's. As root the sandbox cannot be used, and is off.
#include "tests/support/EngineProcesses.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <unistd.h>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

namespace {

QString namespaceOf(qint64 pid, const char *kind) {
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/%2").arg(pid).arg(QLatin1String(kind)));
}

} // namespace

class TestEngineSandbox : public QObject {
    Q_OBJECT

    LoopbackServer server{[](const QByteArray &) { return LoopbackServer::page("<p>chat</p>"); }};

private Q_SLOTS:
    void aRendererIsSandboxed() {
        if (geteuid() == 0)
            QSKIP("as root the browser sandbox is off; this runs as an ordinary user");
        PaneFixture f;
        f.pane.Navigate(server.url(QStringLiteral("/chat")));
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, Ended::Loaded);
        const qint64 engine = f.engine.processId();
        QVERIFY(engine > 0);
        const QList<int> renderers = test::engineHelpers(true);
        QVERIFY(!renderers.isEmpty());
        for (const int renderer : renderers) {
            // 2: a seccomp filter (0 is none, 1 the strict mode).
            QCOMPARE(test::statusField(renderer, "Seccomp"), QByteArray("2"));
            for (const char *kind : {"user", "pid", "net"}) {
                const QString own = namespaceOf(renderer, kind);
                QVERIFY2(!own.isEmpty(), kind);
                QVERIFY2(own != namespaceOf(engine, kind),
                         qPrintable(QStringLiteral("the renderer shares the engine's %1 namespace")
                                        .arg(QLatin1String(kind))));
            }
        }
        // The engine process itself is not confined so: the comparison holds.
        QCOMPARE(test::statusField(int(engine), "Seccomp"), QByteArray("0"));
    }
};

#include "test_engine_sandbox.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngineSandbox>(argc, argv);
}
