// A proxy the user has set for the system stays the engine's way out, behind
// the program's own gate. The proxy is set for the whole process: a test of
// its own.
#include "app/RealPlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>

using namespace lanque;
using test::LoopbackServer;
using test::PaneFixture;

class TestEngineProxy : public QObject {
    Q_OBJECT

    LoopbackServer usersProxy{
        [](const QByteArray &) { return LoopbackServer::page("<p>through the user's proxy</p>"); }};
    LoopbackServer service{
        [](const QByteArray &) { return LoopbackServer::page("<p>direct</p>"); }};

private Q_SLOTS:
    // The presence questions of the real platform go through the user's
    // proxy too, behind the program's gate, which asks the proxy for a
    // tunnel. (The gate takes no proxy to a loopback address, so the service
    // has a name only the proxy knows.)
    void presenceQuestionsTakeTheUsersProxy() {
        qputenv("http_proxy", usersProxy.url(QString()).toLatin1());
        EndpointSettings settings = test::testSettings();
        settings.ServiceSites = {QStringLiteral("lanque.test")};
        RealPlatform platform(QLocale::c(), settings);
        const std::unique_ptr<PresenceAsker> asker = platform.createAsker();
        QSignalSpy answered(asker.get(), &PresenceAsker::answered);
        const QString address = QStringLiteral("http://presence.lanque.test/pa");
        asker->ask(address);
        QVERIFY(answered.wait(20000));
        QCOMPARE(usersProxy.tunnels, QList<QByteArray>{"presence.lanque.test:80"});
        QCOMPARE(usersProxy.targets, QList<QByteArray>{address.toLatin1()});
        QCOMPARE(int(answered.first().at(1).value<ServiceReply>().outcome), int(Ended::Loaded));
        usersProxy.targets.clear();
        usersProxy.heads.clear();
        usersProxy.tunnels.clear();
        qunsetenv("http_proxy");
    }

    void theUsersProxyIsTheWayOut() {
        qputenv("http_proxy", usersProxy.url(QString()).toLatin1());
        PaneFixture f(true);
        const QString page = service.url(QStringLiteral("/page"));
        f.pane.Navigate(page);
        QVERIFY(f.waitForCompletions(1));
        QCOMPARE(f.completions.first().ended, Ended::Loaded);
        // The gate asks the user's proxy for a tunnel to the service; the
        // page's request goes through it.
        QCOMPARE(usersProxy.tunnels, QList<QByteArray>{service.host().toLatin1()});
        QCOMPARE(usersProxy.targets, QList<QByteArray>{page.toLatin1()});
        QVERIFY(service.targets.isEmpty());
        // Off the sites, nothing goes out, through the user's proxy neither.
        f.pane.Navigate(QStringLiteral("http://127.0.0.2:9/elsewhere"));
        QVERIFY(f.waitForCompletions(2));
        QVERIFY(f.completions.last().ended != Ended::Loaded);
        QCOMPARE(usersProxy.tunnels.size(), 1);
        QCOMPARE(usersProxy.targets.size(), 1);
    }
};

#include "test_engine_proxy.moc"

int main(int argc, char *argv[]) {
    return lanque::test::run<TestEngineProxy>(argc, argv);
}
