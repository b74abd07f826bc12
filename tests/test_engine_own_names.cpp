// The engine looks up no name of its own accord, even with the gate out of
// its way: the engine is told to resolve nothing but the gate's address.
// Here the engine is started with no proxy, so that its own rule is all that
// stands between a page and the name server. The test runs in a network of
// its own with only loopback and a name server of its own.
#include "tests/support/IsolatedNetwork.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/TestMain.h"

#include <QHostInfo>

using namespace lanque;
using test::LoopbackServer;
using test::NameServer;
using test::PaneFixture;

namespace {

QString isolationProblem;

} // namespace

class TestEngineOwnNames : public QObject {
    Q_OBJECT

    NameServer names;
    LoopbackServer site{[](const QByteArray &target) {
        // Names looked up as a page is read, and by its script: one of a
        // site, which the engine would ask for if it looked any up.
        if (target == "/leaky")
            return LoopbackServer::page(
                "<link rel=preconnect href='http://preconnect.exfil.example.net'>"
                "<img src='http://image.lanque.test/x.png'>"
                "<script>"
                "try {"
                " const peer = new RTCPeerConnection({iceServers: ["
                "  {urls: 'turn:turn.exfil.example.net:3478?transport=tcp',"
                "   username: 'u', credential: 'c'},"
                "  {urls: 'stun:stun.exfil.example.net:3478'}]});"
                " peer.createDataChannel('x');"
                " peer.createOffer().then((offer) => peer.setLocalDescription(offer));"
                "} catch (e) {}"
                "setTimeout(() => fetch('/report/names-done'), 3000);"
                "</script>");
        return LoopbackServer::page("<p>page</p>");
    }};

private Q_SLOTS:
    void initTestCase() {
        // Where the system lets no ordinary user make namespaces.
        if (geteuid() != 0 && isolationProblem.startsWith(u"unshare:"))
            QSKIP(qPrintable(isolationProblem));
        QVERIFY2(isolationProblem.isEmpty(), qPrintable(isolationProblem));
        QVERIFY2(names.listening, "the test's name server cannot listen on 127.0.0.1:53");
    }

    void theEngineAsksNoNameServer() {
        ServiceReach reach = test::loopbackSites();
        reach.sites.append(QStringLiteral("lanque.test"));
        PaneFixture f(true, std::chrono::minutes(1), reach);
        f.pane.Navigate(site.url(QStringLiteral("/leaky")));
        QTRY_VERIFY_WITH_TIMEOUT(site.targets.contains("/report/names-done"), 20000);
        QCOMPARE(names.asked, QList<QByteArray>{});
        // A positive control: a name looked up here reaches the name server.
        QHostInfo::lookupHost(QStringLiteral("control.exfil.example.net"),
                              [](const QHostInfo &) {});
        QTRY_VERIFY_WITH_TIMEOUT(names.asked.contains("control.exfil.example.net"), 20000);
    }
};

#include "test_engine_own_names.moc"

int main(int argc, char *argv[]) {
    // Read as the engine starts: no proxy, whatever the program says.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-proxy-server");
    isolationProblem = test::isolateNetwork({}, {}, argv);
    return lanque::test::run<TestEngineOwnNames>(argc, argv);
}
