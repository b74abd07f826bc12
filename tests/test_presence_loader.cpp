// The presence questions' loader on its own, against loopback services: what
// it asks, what it keeps, and when it gives up.
#include "presence/PresenceHost.h"
#include "presence/module/NetworkAsker.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/StandardError.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace lanque;
using test::LoopbackServer;

namespace {

// One loader on loopback, and the answers it gave.
struct Loader {
    explicit Loader(std::chrono::milliseconds timeLimit = QuestionTimeLimit)
        : asker([this]() -> QNetworkAccessManager & { return network; }, test::loopbackSites(),
                timeLimit) {
        QObject::connect(
            &asker, &PresenceAsker::answered, &asker,
            [this](QuestionId, const ServiceReply &answer) { answers.append(answer); });
    }
    // Asks `address` and waits for its one answer.
    std::optional<ServiceReply> ask(const QString &address, int waitMs = 20000) {
        const qsizetype before = answers.size();
        asker.ask(address);
        if (!QTest::qWaitFor([&] { return answers.size() > before; }, waitMs))
            return std::nullopt;
        return answers.last();
    }
    QNetworkAccessManager network;
    NetworkAsker asker;
    QList<ServiceReply> answers;
};

// The picture the service answers with, made once the application runs.
const QByteArray &picture() {
    static const QByteArray png = test::solidPng(4, 4, Qt::green);
    return png;
}

bool sentACookie(const QByteArray &head) {
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith("cookie:"))
            return true;
    }
    return false;
}

} // namespace

class TestPresenceLoader : public QObject {
    Q_OBJECT

    LoopbackServer server{[this](const QByteArray &target) {
        if (target.startsWith("/to?")) // a redirect to whatever follows
            return LoopbackServer::redirect(QByteArray::fromPercentEncoding(target.mid(4)));
        if (target.startsWith("/slow-hop-")) { // each hop 500 ms, then the picture
            const int hop = target.mid(10).toInt();
            LoopbackServer::Response slow =
                hop < 2 ? LoopbackServer::redirect("/slow-hop-" + QByteArray::number(hop + 1))
                        : LoopbackServer::image(picture());
            slow.delayMs = 500;
            return slow;
        }
        if (target == "/with-cookie") { // sets a cookie, then sends on to its own site
            LoopbackServer::Response cookie = LoopbackServer::redirect("/after-cookie");
            cookie.headers = "Set-Cookie: session=kept; Path=/; Max-Age=3600\r\n";
            return cookie;
        }
        // Redirects whose bodies are no answer of any coding, or too long to read.
        if (target.startsWith("/redirect-with-")) {
            LoopbackServer::Response moved = LoopbackServer::redirect("/picture");
            if (target == "/redirect-with-raw-deflate") {
                moved.body = test::gzipped(QByteArray(5000, 'x')).mid(10);
                moved.headers = "Content-Encoding: deflate\r\n";
            } else if (target == "/redirect-with-fake-gzip") {
                moved.body = "this is no gzip at all";
                moved.headers = "Content-Encoding: gzip\r\n";
            } else {
                moved.body = QByteArray(2 * 1024 * 1024, 'x');
            }
            return moved;
        }
        if (target == "/two-members") { // the picture in two gzip members, one after the other
            const qsizetype half = picture().size() / 2;
            LoopbackServer::Response split = LoopbackServer::image(
                test::gzipped(picture().left(half)) + test::gzipped(picture().mid(half)));
            split.headers = "Content-Encoding: gzip\r\n";
            return split;
        }
        if (target == "/deflated") { // the picture as a zlib stream, as "deflate" means
            LoopbackServer::Response deflated = LoopbackServer::image(qCompress(picture()).mid(4));
            deflated.headers = "Content-Encoding: deflate\r\n";
            return deflated;
        }
        if (target == "/one-member") {
            LoopbackServer::Response whole = LoopbackServer::image(test::gzipped(picture()));
            whole.headers = "Content-Encoding: gzip\r\n";
            return whole;
        }
        if (target == "/members-past-the-limit") { // each small, together over 1 MiB inflated
            const QByteArray member = test::gzipped(QByteArray(512 * 1024, 'z'));
            LoopbackServer::Response many = LoopbackServer::image(member + member + member);
            many.headers = "Content-Encoding: gzip\r\n";
            return many;
        }
        if (target == "/silent") {
            LoopbackServer::Response silent;
            silent.answered = false;
            return silent;
        }
        return LoopbackServer::image(picture());
    }};

    QString redirectTo(const QString &address) const {
        return server.url(QStringLiteral("/to?") +
                          QString::fromLatin1(QUrl::toPercentEncoding(address)));
    }

private Q_SLOTS:
    // A redirect's body is not read, whatever it holds: the question goes on
    // to where it leads.
    void aRedirectsBodyIsNoAnswer_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("raw deflate") << QStringLiteral("/redirect-with-raw-deflate");
        QTest::newRow("fake gzip") << QStringLiteral("/redirect-with-fake-gzip");
        QTest::newRow("over 1 MiB") << QStringLiteral("/redirect-with-long-page");
    }
    void aRedirectsBodyIsNoAnswer() {
        QFETCH(QString, path);
        Loader loader;
        const std::optional<ServiceReply> answer = loader.ask(server.url(path));
        QVERIFY(answer);
        QCOMPARE(answer->outcome, Ended::Loaded);
        QCOMPARE(answer->reached, server.url(QStringLiteral("/picture")));
        QCOMPARE(answer->status, 200);
        QCOMPARE(answer->body, picture());
    }

    // A gzip body is inflated whole, however many members it comes in, and
    // under the same limit.
    void gzipMembers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("whole");
        QTest::newRow("deflate") << QStringLiteral("/deflated") << picture() << true;
        QTest::newRow("one member") << QStringLiteral("/one-member") << picture() << true;
        QTest::newRow("two members") << QStringLiteral("/two-members") << picture() << true;
        QTest::newRow("members past the limit") << QStringLiteral("/members-past-the-limit")
                                                << QByteArray(ReplyBodyLimit, 'z') << false;
    }
    void gzipMembers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, whole);
        Loader loader;
        const std::optional<ServiceReply> answer = loader.ask(server.url(path));
        QVERIFY(answer);
        QCOMPARE(answer->outcome, Ended::Loaded);
        QCOMPARE(answer->body.size(), body.size());
        QCOMPARE(answer->body, body);
        QCOMPARE(answer->bodyWhole, whole);
    }

    // Only http and https are asked, first or on the way, and only on a port
    // of the reach; anything else is refused, not tried.
    void onlyTheWebIsAsked_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<int>("outcome");
        const QString ftp = QStringLiteral("ftp://127.0.0.1:%1/x").arg(server.port());
        const QString file = QStringLiteral("file://127.0.0.1/etc/hostname");
        const QString data = QStringLiteral("data:image/gif;base64,R0lGODlhAQABAAAAACw=");
        const auto row = [](const char *name, const QString &address, bool redirected,
                            Ended outcome) {
            QTest::newRow(name) << address << redirected << int(outcome);
        };
        row("ftp", ftp, false, Ended::Refused);
        row("a redirect to ftp", ftp, true, Ended::Refused);
        row("file", file, false, Ended::Refused);
        row("a redirect to file", file, true, Ended::Refused);
        row("a redirect to data", data, true, Ended::Refused);
        // The services stand in on ports above 1023; a port below is no service's.
        const QString otherPort = QStringLiteral("http://127.0.0.1:9/image");
        row("a port off the reach", otherPort, false, Ended::Refused);
        row("a redirect to a port off the reach", otherPort, true, Ended::Refused);
        row("http", server.url(QStringLiteral("/image")), false, Ended::Loaded);
        row("a redirect to http", server.url(QStringLiteral("/image")), true, Ended::Loaded);
    }
    void onlyTheWebIsAsked() {
        QFETCH(QString, address);
        QFETCH(bool, redirected);
        QFETCH(int, outcome);
        Loader loader;
        const std::optional<ServiceReply> answer =
            loader.ask(redirected ? redirectTo(address) : address);
        QVERIFY(answer);
        QCOMPARE(int(answer->outcome), outcome);
        if (outcome == int(Ended::Refused))
            QCOMPARE(answer->reached, address);
    }

    // A cookie a service sets is neither sent on the way nor kept for the
    // next question; a client that keeps cookies would have sent it.
    void cookiesAreNeitherKeptNorSent() {
        server.heads.clear();
        QNetworkAccessManager keeping;
        for (int i = 0; i < 2; ++i) {
            QNetworkReply *reply =
                keeping.get(QNetworkRequest(server.url(QStringLiteral("/with-cookie"))));
            QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000));
            reply->deleteLater();
        }
        QVERIFY2(sentACookie(server.heads.last()), server.heads.last().constData());

        server.heads.clear();
        Loader loader;
        QVERIFY(loader.ask(server.url(QStringLiteral("/with-cookie"))));
        QVERIFY(loader.ask(server.url(QStringLiteral("/with-cookie"))));
        QCOMPARE(server.heads.size(), 4); // two questions of two hops each
        for (const QByteArray &head : std::as_const(server.heads))
            QVERIFY2(!sentACookie(head), head.constData());
        // Nor kept where a later question could find it.
        QCOMPARE(loader.network.cookieJar()->cookiesForUrl(server.url(QStringLiteral("/"))),
                 QList<QNetworkCookie>{});
    }

    // A question with no answer ends at its time limit, as timed out.
    void aSilentServiceEndsAtTheTimeLimit() {
        Loader loader(std::chrono::milliseconds(300));
        const std::optional<ServiceReply> answer =
            loader.ask(server.url(QStringLiteral("/silent")));
        QVERIFY(answer);
        QCOMPARE(int(answer->outcome), int(Ended::TimedOut));
        // The window's questions have the window's 15 s.
        QCOMPARE(QuestionTimeLimit, std::chrono::milliseconds(15000));
    }

    // The time limit is the whole question's, whatever its hops: three hops
    // of 500 ms each outlast a limit of 1200 ms that each hop alone is under,
    // and fit in twice that.
    void theTimeLimitIsTheWholeQuestions_data() {
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("outcome");
        QTest::newRow("three hops past the limit") << 1200 << int(Ended::TimedOut);
        QTest::newRow("three hops within twice it") << 2400 << int(Ended::Loaded);
    }
    void theTimeLimitIsTheWholeQuestions() {
        QFETCH(int, limitMs);
        QFETCH(int, outcome);
        Loader loader{std::chrono::milliseconds(limitMs)};
        const std::optional<ServiceReply> answer =
            loader.ask(server.url(QStringLiteral("/slow-hop-0")));
        QVERIFY(answer);
        QCOMPARE(int(answer->outcome), outcome);
    }

    // The program's questions go through the module, loaded on the first one.
    // Without it each question fails, once and later, and one line says why.
    void questionsThroughTheModule_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("status");
        QTest::newRow("installed")
            << PresenceHost::installedModulePath() << int(Ended::Loaded) << 200;
        QTest::newRow("missing") << QStringLiteral("/nonexistent/lanque_presence.so")
                                 << int(Ended::Failed) << 0;
    }
    void questionsThroughTheModule() {
        QFETCH(QString, module);
        QFETCH(int, outcome);
        QFETCH(int, status);
        PresenceHost host(module);
        const std::unique_ptr<PresenceAsker> first = host.createAsker(test::loopbackSites());
        const std::unique_ptr<PresenceAsker> second = host.createAsker(test::loopbackSites());
        QList<ServiceReply> answers;
        for (PresenceAsker *asker : {first.get(), second.get()})
            connect(asker, &PresenceAsker::answered, this,
                    [&answers](QuestionId, const ServiceReply &answer) { answers.append(answer); });
        const QString address = server.url(QStringLiteral("/page"));
        const QByteArray said = test::standardErrorOf([&] {
            first->ask(address);
            second->ask(address);
            QCOMPARE(answers.size(), 0); // never from inside the call
            QVERIFY(QTest::qWaitFor([&] { return answers.size() == 2; }, 20000));
        });
        for (const ServiceReply &answer : std::as_const(answers)) {
            QCOMPARE(int(answer.outcome), outcome);
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.reached, address);
        }
        QCOMPARE(said.count('\n'), outcome == int(Ended::Failed) ? 1 : 0);
        if (!said.isEmpty())
            QVERIFY2(said.startsWith("lanque: the presence module could not be loaded ("),
                     said.constData());
    }
};

#include "test_presence_loader.moc"

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    TestPresenceLoader tests;
    return QTest::qExec(&tests, argc, argv);
}
