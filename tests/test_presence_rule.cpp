// What a presence answer says, the rule on its own: the service's answer is
// where its redirect lands.
#include "addresses/ServiceAddresses.h"
#include "rules/PresenceRule.h"
#include "tests/support/ServiceReplies.h"
#include "tests/support/TestSettings.h"

#include <QTest>

using namespace lanque;
using test::answeredAt;
using test::failedAt;
using Outcome = Ended;

namespace {
// The offline picture is recognised by its whole address, while any other picture on the image
// host counts as online. Both constants sit on images.test, so what separates them in the tables
// is the exact address, not the host.
const QString Offline = QStringLiteral("http://images.test/actions/wbtx/wangwang/1/offline.gif");
const QString OnlineImage = QStringLiteral("http://images.test/online.gif");
} // namespace

// Three tables run made-up replies through three plain functions: the Wangwang judgement, the QQ
// judgement and the reason for a failure. Nothing is sent; each reply is a value built by
// answeredAt or failedAt, and a row changes one property of it at a time.
class TestPresenceRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule on its own: the service's answer is where its redirect lands.
    void judgement_data() {
        QTest::addColumn<ServiceReply>("answer");
        QTest::addColumn<int>("expected");
        // The enum travels as an int, and judgement() casts its result the same way. A column's
        // type and its QFETCH must agree, so change both together.
        const auto row = [](const char *name, const ServiceReply &answer, PresenceAnswer expected) {
            QTest::newRow(name) << answer << int(expected);
        };
        row("offline image", answeredAt(Offline), PresenceAnswer::Offline);
        // Reaching the offline address is the answer in itself, so a failed load of that picture
        // still says offline. The next rows mark the limit: a refused, cut short or timed out
        // reply fails even at this address, while one cut off does not.
        row("offline image that failed to load", failedAt(Offline), PresenceAnswer::Offline);
        row("offline image refused", failedAt(Offline, Outcome::Refused), PresenceAnswer::Failed);
        row("offline image cut short", failedAt(Offline, Outcome::CutShort),
            PresenceAnswer::Failed);
        row("offline image cut off", failedAt(Offline, Outcome::CutOff), PresenceAnswer::Offline);
        row("offline image timed out", failedAt(Offline, Outcome::TimedOut),
            PresenceAnswer::Failed);
        // One added character is enough to leave the offline address. With the bare question mark
        // the address only matches the image host, and so the account is judged online.
        row("offline image with a query", answeredAt(Offline + u'?'), PresenceAnswer::Online);
        row("another image", answeredAt(OnlineImage), PresenceAnswer::Online);
        // This reply differs from the accepted one above it by the flag alone, so the flag must be
        // what turns online into failed.
        ServiceReply tooLong = answeredAt(OnlineImage);
        tooLong.bodyWhole = false;
        row("another image, too long", tooLong, PresenceAnswer::Failed);
        row("another image cut off", failedAt(OnlineImage, Outcome::CutOff),
            PresenceAnswer::Failed);
        // An online answer needs a content type as well as the right host; an empty one fails
        // although the status is 200.
        row("another image, no content type", answeredAt(OnlineImage, 200, QString()),
            PresenceAnswer::Failed);
        row("another image that failed", failedAt(OnlineImage), PresenceAnswer::Failed);
        // The three statuses here bracket what counts as success: 204 passes, while 304 and 500 do
        // not, even though the address is a good one.
        row("another image answering 204", answeredAt(OnlineImage, 204), PresenceAnswer::Online);
        row("another image answering 500", answeredAt(OnlineImage, 500), PresenceAnswer::Failed);
        row("another image answering 304", answeredAt(OnlineImage, 304), PresenceAnswer::Failed);
        row("image host without a path", answeredAt(QStringLiteral("http://images.test")),
            PresenceAnswer::Failed);
        // Another port is another place, even on the right host name.
        row("image host on another port", answeredAt(QStringLiteral("http://images.test:81/a.gif")),
            PresenceAnswer::Failed);
        // Both http and https are accepted, for the image host as for the offline address two rows
        // on; ftp is not.
        row("image host over https", answeredAt(QStringLiteral("https://images.test/a.gif")),
            PresenceAnswer::Online);
        row("offline image over https",
            answeredAt(QString(Offline).replace(QStringLiteral("http:"), QStringLiteral("https:"))),
            PresenceAnswer::Offline);
        row("image host over ftp", answeredAt(QStringLiteral("ftp://images.test/a.gif")),
            PresenceAnswer::Failed);
        // The host must match from its first letter. A comparison by ending would let ximages.test
        // pass as images.test.
        row("host that ends like the image host",
            answeredAt(QStringLiteral("http://ximages.test/a.gif")), PresenceAnswer::Failed);
        row("the service's own page",
            answeredAt(QStringLiteral("http://wangwang.test:8081/online.ww")),
            PresenceAnswer::Failed);
        row("nothing", failedAt(QString()), PresenceAnswer::Failed);
    }
    void judgement() {
        QFETCH(ServiceReply, answer);
        QFETCH(int, expected);
        // The rule with the addresses the window gives it.
        const ServiceAddresses addresses(test::testSettings());
        // The offline addresses come before the image prefixes. The offline address is on the
        // image host too, so swapping the two lists would change what the rows test.
        QCOMPARE(int(judgePresence(answer, addresses.WangwangOfflineImageAddresses(),
                                   addresses.WangwangImagePrefixes())),
                 expected);
    }

    // A QQ answer is a picture only when it came whole with a 2xx status.
    void qqJudgement_data() {
        QTest::addColumn<ServiceReply>("answer");
        QTest::addColumn<int>("expected");
        const auto row = [](const char *name, const ServiceReply &answer,
                            QqPresenceAnswer expected) {
            QTest::newRow(name) << answer << int(expected);
        };
        const QString picture = QStringLiteral("http://qq-presence.test/pa?p=2:1:41");
        row("a whole picture", answeredAt(picture), QqPresenceAnswer::Picture);
        row("a whole answer of 204", answeredAt(picture, 204), QqPresenceAnswer::Picture);
        row("a whole page, whatever its label",
            answeredAt(picture, 200, QStringLiteral("text/html")), QqPresenceAnswer::Picture);
        // The QQ rule asks for a whole body and a good status but ignores the content type, unlike
        // the Wangwang rule above, where a missing type fails.
        ServiceReply cut = answeredAt(picture);
        cut.bodyWhole = false;
        row("an answer too long", cut, QqPresenceAnswer::NoPicture);
        // 199 and 300 are the nearest statuses outside the 2xx range, so a bound that is off by
        // one fails here.
        row("an answer of 199", answeredAt(picture, 199), QqPresenceAnswer::NoPicture);
        row("an answer of 300", answeredAt(picture, 300), QqPresenceAnswer::NoPicture);
        row("an answer of 404", answeredAt(picture, 404), QqPresenceAnswer::NoPicture);
        // A refused lead and too many redirects both fold into NoPicture, while a time limit, a
        // broken answer and a missing connection each keep a value of their own.
        row("a refused lead", failedAt(picture, Outcome::Refused), QqPresenceAnswer::NoPicture);
        row("too many redirects", failedAt(picture, Outcome::TooManyHops),
            QqPresenceAnswer::NoPicture);
        row("the time limit", failedAt(picture, Outcome::TimedOut), QqPresenceAnswer::TimedOut);
        row("an answer cut off", failedAt(picture, Outcome::CutOff), QqPresenceAnswer::CutOff);
        row("no connection", failedAt(picture), QqPresenceAnswer::NoConnection);
    }
    void qqJudgement() {
        QFETCH(ServiceReply, answer);
        QFETCH(int, expected);
        QCOMPARE(int(judgeQqPresence(answer)), expected);
    }

    // Why an answer is none, in one word a script can act on.
    void failureReasons_data() {
        QTest::addColumn<ServiceReply>("answer");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char *name, const ServiceReply &answer, const char *reason) {
            QTest::newRow(name) << answer << QString::fromLatin1(reason);
        };
        row("no connection", failedAt(OnlineImage), "no-connection");
        row("the time limit", failedAt(OnlineImage, Outcome::TimedOut), "timed-out");
        row("a refused lead", failedAt(OnlineImage, Outcome::Refused), "refused");
        row("cut off", failedAt(OnlineImage, Outcome::CutOff), "cut-off");
        row("too many redirects", failedAt(OnlineImage, Outcome::TooManyHops),
            "too-many-redirects");
        // The reply still counts as loaded with status 200, so the reason can only come from the
        // flag.
        ServiceReply tooLong = answeredAt(OnlineImage);
        tooLong.bodyWhole = false;
        row("too long", tooLong, "too-large");
        row("an answer of 500", answeredAt(OnlineImage, 500), "http-error");
        row("an answer of 199", answeredAt(OnlineImage, 199), "http-error");
        // Outcome, status and length are all good here; the content type is the only thing left to
        // object to.
        row("a page", answeredAt(OnlineImage, 200, QStringLiteral("text/html")),
            "not-a-status-picture");
    }
    void failureReasons() {
        QFETCH(ServiceReply, answer);
        QFETCH(QString, reason);
        QCOMPARE(presenceFailureReason(answer), reason);
    }
};

// No application object exists while these tests run, which is enough for functions on values. A
// test that needs an event loop would need another main.
QTEST_APPLESS_MAIN(TestPresenceRule)

#include "test_presence_rule.moc"
