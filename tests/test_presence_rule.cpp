// What a presence answer says, the rule on its own: the service's answer is
// where its redirect lands.
#include "addresses/ServiceAddresses.h"
#include "rules/PresenceRule.h"
#include "tests/support/LocatedAnswers.h"
#include "tests/support/TestSettings.h"

#include <QTest>

using namespace lanque;
using test::answeredAt;
using test::failedAt;
using Outcome = Located::Outcome;

namespace {
// The rows below are small changes to these two addresses. images.test has to be the image host of
// testSettings, and Offline its offline image, or the rows that expect Online or Offline fail.
const QString Offline = QStringLiteral("http://images.test/actions/wbtx/wangwang/1/offline.gif");
const QString OnlineImage = QStringLiteral("http://images.test/online.gif");
} // namespace

class TestPresenceRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule on its own: the service's answer is where its redirect lands.
    void judgement_data() {
        // The expected answer travels as an int here and in qqJudgement_data, so a failed
        // comparison prints the two numbers.
        QTest::addColumn<Located>("answer");
        QTest::addColumn<int>("expected");
        const auto row = [](const char *name, const Located &answer, PresenceAnswer expected) {
            QTest::newRow(name) << answer << int(expected);
        };
        // The offline address speaks even when its image did not load, since the redirect alone
        // gives the answer. A refused or cut-short lead to the same address is Failed, so the
        // address is not enough by itself.
        row("offline image", answeredAt(Offline), PresenceAnswer::Offline);
        row("offline image that failed to load", failedAt(Offline), PresenceAnswer::Offline);
        row("offline image refused", failedAt(Offline, Outcome::Refused), PresenceAnswer::Failed);
        row("offline image cut short", failedAt(Offline, Outcome::CutShort),
            PresenceAnswer::Failed);
        // The offline address is matched whole: one added '?' makes it just another address on the
        // image host, which means Online.
        row("offline image with a query", answeredAt(Offline + u'?'), PresenceAnswer::Online);
        row("another image", answeredAt(OnlineImage), PresenceAnswer::Online);
        // Unlike the offline image, another image must really have arrived: it needs a content
        // type and a 2xx status. 200 and 204 pass, 304 and 500 do not.
        row("another image, no content type", answeredAt(OnlineImage, 200, QString()),
            PresenceAnswer::Failed);
        row("another image that failed", failedAt(OnlineImage), PresenceAnswer::Failed);
        row("another image answering 204", answeredAt(OnlineImage, 204), PresenceAnswer::Online);
        row("another image answering 500", answeredAt(OnlineImage, 500), PresenceAnswer::Failed);
        row("another image answering 304", answeredAt(OnlineImage, 304), PresenceAnswer::Failed);
        // Near misses of the image host: no path after the name, port 81, and a longer name that
        // ends the same way. A match on the bare host text would let some of them through as
        // Online.
        row("image host without a path", answeredAt(QStringLiteral("http://images.test")),
            PresenceAnswer::Failed);
        row("image host on another port", answeredAt(QStringLiteral("http://images.test:81/a.gif")),
            PresenceAnswer::Failed);
        // http and https count alike, for the online images and for the offline one below; ftp
        // does not.
        row("image host over https", answeredAt(QStringLiteral("https://images.test/a.gif")),
            PresenceAnswer::Online);
        row("offline image over https",
            answeredAt(QString(Offline).replace(QStringLiteral("http:"), QStringLiteral("https:"))),
            PresenceAnswer::Offline);
        row("image host over ftp", answeredAt(QStringLiteral("ftp://images.test/a.gif")),
            PresenceAnswer::Failed);
        row("host that ends like the image host",
            answeredAt(QStringLiteral("http://ximages.test/a.gif")), PresenceAnswer::Failed);
        // An answer that stays on the service's own page was not redirected to an image, so it
        // says nothing about the account.
        row("the service's own page",
            answeredAt(QStringLiteral("http://wangwang.test:8081/online.ww")),
            PresenceAnswer::Failed);
        // An empty address must come out as Failed, not match a prefix by accident.
        row("nothing", failedAt(QString()), PresenceAnswer::Failed);
    }
    void judgement() {
        QFETCH(Located, answer);
        QFETCH(int, expected);
        // The rule with the addresses the window gives it.
        const ServiceAddresses addresses(test::testSettings());
        QCOMPARE(int(judgePresence(answer, addresses.WangwangOfflineImageAddresses(),
                                   addresses.WangwangImagePrefixes())),
                 expected);
    }

    // A QQ answer is a picture only when it came whole with a 2xx status.
    void qqJudgement_data() {
        QTest::addColumn<Located>("answer");
        QTest::addColumn<int>("expected");
        const auto row = [](const char *name, const Located &answer, QqPresenceAnswer expected) {
            QTest::newRow(name) << answer << int(expected);
        };
        // The address is the same in each row, so only the outcome, the status and the wholeness
        // of the body can change the result.
        const QString picture = QStringLiteral("http://qq-presence.test/pa?p=2:1:41");
        row("a whole picture", answeredAt(picture), QqPresenceAnswer::Picture);
        row("a whole answer of 204", answeredAt(picture, 204), QqPresenceAnswer::Picture);
        row("a whole page, whatever its label",
            answeredAt(picture, 200, QStringLiteral("text/html")), QqPresenceAnswer::Picture);
        // The status stays 200 here; only the body is marked incomplete. That gives NoPicture,
        // which is kept apart from NoAnswer because the service did reply.
        Located cut = answeredAt(picture);
        cut.bodyWhole = false;
        row("an answer too long", cut, QqPresenceAnswer::NoPicture);
        // 199 and 300 lie just outside the accepted range of 200 to 299, so a wrong comparison at
        // either end shows up here.
        row("an answer of 199", answeredAt(picture, 199), QqPresenceAnswer::NoAnswer);
        row("an answer of 300", answeredAt(picture, 300), QqPresenceAnswer::NoAnswer);
        row("an answer of 404", answeredAt(picture, 404), QqPresenceAnswer::NoAnswer);
        row("a refused lead", failedAt(picture, Outcome::Refused), QqPresenceAnswer::NoAnswer);
        row("the time limit", failedAt(picture, Outcome::TimedOut), QqPresenceAnswer::NoAnswer);
        row("no answer", failedAt(picture), QqPresenceAnswer::NoAnswer);
    }
    void qqJudgement() {
        QFETCH(Located, answer);
        QFETCH(int, expected);
        QCOMPARE(int(judgeQqPresence(answer)), expected);
    }
};

// The rule takes plain values and needs no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestPresenceRule)

#include "test_presence_rule.moc"
