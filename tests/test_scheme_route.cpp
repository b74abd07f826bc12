// Where a pane sends an address by its scheme, the rule on its own.
#include "rules/SchemeRoute.h"

#include <QTest>

using namespace lanque;

// Checks two rules apart from each other: the route an address gets by its scheme, and whether a
// scheme may be handed to the desktop. Qt Test runs each test slot once for every row its _data
// slot adds, and the rows share no state.
class TestSchemeRoute : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void schemes_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("route");
        // The route travels as an int, which QFETCH must ask for by the same type. The address
        // also names the row, so a failure shows it.
        const auto row = [](const char *address, const char *scheme, SchemeRoute route) {
            QTest::newRow(address)
                << QString::fromUtf8(address) << QString::fromLatin1(scheme) << int(route);
        };
        row("http://wpa.qq.com/", "http", SchemeRoute::InPane);
        // The scheme is expected in lower case, however the address spells it.
        row("HTTPS://wpa.qq.com/", "https", SchemeRoute::InPane);
        row("about:blank", "about", SchemeRoute::InPane);
        row("tencent://message/?uin=1", "tencent", SchemeRoute::Desktop);
        row("Tencent://message/?uin=1", "tencent", SchemeRoute::Desktop);
        row("msnim:add?contact=a", "msnim", SchemeRoute::Desktop);
        row("ymsgr:sendIM?a", "ymsgr", SchemeRoute::Desktop);
        row("callto://a", "callto", SchemeRoute::Desktop);
        row("aliim:sendmsg?uid=a", "aliim", SchemeRoute::Desktop);
        row("wangwang:SendIM?a", "wangwang", SchemeRoute::Desktop);
        row("file:///etc/passwd", "file", SchemeRoute::Refused);
        row("javascript:alert(1)", "javascript", SchemeRoute::Refused);
        row("data:text/html,x", "data", SchemeRoute::Refused);
        row("skype:a?call", "skype", SchemeRoute::Refused);
        row("mailto:a@b", "mailto", SchemeRoute::Refused);
        // The whole scheme counts: a match on the start alone would take this for tencent.
        row("tencentx://a", "tencentx", SchemeRoute::Refused);
        // Plus, dot and hyphen belong to a scheme after its first letter, so it is read whole and
        // still refused.
        row("a+b.c-d:x", "a+b.c-d", SchemeRoute::Refused);
        // No scheme at all: nothing routes it anywhere.
        row(":no-scheme", "", SchemeRoute::Refused);
        // A scheme cannot begin with a digit, so the answer is empty, not "1http" or "http".
        row("1http://a", "", SchemeRoute::Refused);
        row("ht tp://a", "", SchemeRoute::Refused);
        row("天://a", "", SchemeRoute::Refused);
        row("no colon", "", SchemeRoute::Refused);
        row("", "", SchemeRoute::Refused);
    }
    void schemes() {
        QFETCH(QString, address);
        QFETCH(QString, scheme);
        QFETCH(int, route);
        QCOMPARE(schemeOf(address), scheme);
        QCOMPARE(int(routeForAddress(address)), route);
    }

    // What may be handed to the desktop at all: the web's pages and the
    // messengers, never a blank page or any other scheme.
    void theDesktopsShare_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("mayOpen");
        // http and https may be opened here, though routeForAddress keeps them in the pane.
        for (const char *scheme :
             {"http", "https", "tencent", "msnim", "ymsgr", "callto", "aliim", "wangwang"})
            QTest::newRow(scheme) << QString::fromLatin1(scheme) << true;
        // The empty scheme gets a row name of its own.
        for (const char *scheme :
             {"about", "file", "javascript", "data", "skype", "mailto", "ftp", "smb", ""})
            QTest::newRow(*scheme ? scheme : "no scheme") << QString::fromLatin1(scheme) << false;
    }
    void theDesktopsShare() {
        QFETCH(QString, scheme);
        QFETCH(bool, mayOpen);
        QCOMPARE(desktopMayOpen(scheme), mayOpen);
    }
};

QTEST_APPLESS_MAIN(TestSchemeRoute)

#include "test_scheme_route.moc"
