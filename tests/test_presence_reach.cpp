// Presence questions, the window's and lanque --wangwang's, go out through the
// program's gate and stay within its reach: a redirect to a site's name that
// leads to this machine or to a private network, or to another port of the
// service, reaches nothing there. The test runs in a network of its own, where
// the built-in service hosts lead to a public address on its loopback
// interface, and the places the redirects lead to listen for a connection.
#include "addresses/ServiceAddresses.h"
#include "app/RealPlatform.h"
#include "app/WindowWiring.h"
#include "app/frmCX.h"
#include "panels/WindowTexts.h"
#include "tests/support/IsolatedNetwork.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace lanque;
using test::LoopbackServer;

namespace {

QString isolationProblem;

// An address of the public internet, on the test network's own loopback.
const QString PublicAddress = QStringLiteral("203.0.113.7");
const QString PrivateAddress = QStringLiteral("10.1.2.3");
constexpr quint16 OtherPort = 2222;

// Where each account's question is sent on to, as the service answers it.
QByteArray redirectFor(const QByteArray &target) {
    if (target.contains("uid=to-this-machine&"))
        return "http://this-machine.alicdn.com/online.gif";
    if (target.contains("uid=to-a-private-network&"))
        return "http://private.alicdn.com/online.gif";
    if (target.contains("uid=to-another-port&"))
        return "http://amos.alicdn.com:" + QByteArray::number(OtherPort) + "/online.gif";
    return "http://img.alisoft.com/online.gif";
}

LoopbackServer::Response anImage(const QByteArray &) {
    LoopbackServer::Response image = LoopbackServer::image(test::solidPng(77, 19, Qt::green));
    image.contentType = "image/gif";
    return image;
}

} // namespace

class TestPresenceReach : public QObject {
    Q_OBJECT

    const EndpointSettings settings = EndpointSettings::builtIn();
    // The services, at a public address on the web's port.
    LoopbackServer service{[](const QByteArray &target) {
                               if (target.startsWith("/online.ww?"))
                                   return LoopbackServer::redirect(redirectFor(target));
                               return anImage(target);
                           },
                           PublicAddress, 80};
    // Where the refused redirects lead: each would answer with an image.
    LoopbackServer thisMachine{anImage, QStringLiteral("127.0.0.2"), 80};
    LoopbackServer privateNetwork{anImage, PrivateAddress, 80};
    LoopbackServer otherPort{anImage, PublicAddress, OtherPort};
    const QList<LoopbackServer *> refusedPlaces{&thisMachine, &privateNetwork, &otherPort};

    static QStringList refusedAccounts() {
        return {QStringLiteral("to-this-machine"), QStringLiteral("to-a-private-network"),
                QStringLiteral("to-another-port")};
    }

    // What lanque --wangwang prints for `accounts`, without a proxy.
    static QByteArray wangwangCommand(const QStringList &accounts) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY",
                                 "HTTPS_PROXY", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lanque"),
                      QStringList{QStringLiteral("--wangwang")} + accounts);
        // The services answer from this process's event loop, which goes on.
        if (!QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, 60000))
            return "(did not end)";
        return program.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase() {
        // Where the system lets no ordinary user make namespaces.
        if (geteuid() != 0 && isolationProblem.startsWith(u"unshare:"))
            QSKIP(qPrintable(isolationProblem));
        QVERIFY2(isolationProblem.isEmpty(), qPrintable(isolationProblem));
        QVERIFY(service.isListening());
        // Each refused place takes a connection made to it straight: it would
        // count one that a question made.
        for (LoopbackServer *place : refusedPlaces) {
            QVERIFY(place->isListening());
            QTcpSocket control;
            control.connectToHost(QHostAddress(place->host().section(u':', 0, 0)), place->port());
            QVERIFY(control.waitForConnected(5000));
            QTRY_COMPARE_WITH_TIMEOUT(place->connections, 1, 5000);
        }
    }

    // The window's Wangwang question: an account whose answer leads to the
    // image host is online; one led out of reach has failed, and its place
    // saw no connection.
    void theWindowsQuestionsStayInReach() {
        RealPlatform platform(QLocale::c(), settings);
        frmCX window;
        const WindowWiring wiring(window, settings, platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto ask = [&window](const QString &account) {
            test::WindowFixture::replaceText(window.model().cmbTaobao, account);
            window.model().cmdTchaxun->click();
            return QTest::qWaitFor(
                [&window] {
                    const QString status = window.model().lblTStatus->text();
                    return status == texts::WangwangOnline || status == texts::WangwangFailed ||
                           status == texts::WangwangOffline;
                },
                30000);
        };
        QVERIFY(ask(QStringLiteral("seller")));
        QCOMPARE(window.model().lblTStatus->text(), texts::WangwangOnline);
        for (const QString &account : refusedAccounts()) {
            const qsizetype before = service.targets.size();
            QVERIFY(ask(account));
            QCOMPARE(window.model().lblTStatus->text(), texts::WangwangFailed);
            QVERIFY2(service.targets.size() > before, qPrintable(account)); // it was asked
        }
        for (LoopbackServer *place : refusedPlaces)
            QCOMPARE(place->connections, 1);
    }

    // lanque --wangwang asks the same way.
    void theCommandLinesQuestionsStayInReach() {
        const QByteArray printed =
            wangwangCommand(QStringList{QStringLiteral("seller")} + refusedAccounts());
        QCOMPARE(printed, QByteArray("seller\tonline\n"
                                     "to-this-machine\tfailed\n"
                                     "to-a-private-network\tfailed\n"
                                     "to-another-port\tfailed\n"));
        for (LoopbackServer *place : refusedPlaces)
            QCOMPARE(place->connections, 1);
    }
};

#include "test_presence_reach.moc"

int main(int argc, char *argv[]) {
    isolationProblem = test::isolateNetwork("203.0.113.7 wpa.qq.com amos.alicdn.com "
                                            "img.alisoft.com\n"
                                            "127.0.0.2 this-machine.alicdn.com\n"
                                            "10.1.2.3 private.alicdn.com\n",
                                            {PublicAddress, PrivateAddress}, argv);
    return lanque::test::run<TestPresenceReach>(argc, argv);
}
