/*
 * Checks the service addresses built from typed account text, and the ports and sites a build may
 * reach, against the settings made for the tests. Two of the tests are tables: Qt Test runs the
 * function ending in _data first, then its partner once per row. The address table compares whole
 * strings worked out by hand, which pins the exact form of an address. The random test needs no
 * expected strings, because it cuts the account back out of the address and decodes it. No window
 * or network takes part.
 */
#include "addresses/ServiceAddresses.h"
#include "addresses/ServiceReach.h"
#include "tests/support/TestSettings.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <QUrl>
#include <algorithm>

using namespace lanque;

class TestAddresses : public QObject {
    Q_OBJECT

    const ServiceAddresses addresses{test::testSettings()};

    // Changes one setting in a copy of the test settings, so a row built from this differs from
    // the shared object's rows by the Wangwang character set alone.
    static ServiceAddresses utf8Wangwang() {
        EndpointSettings settings = test::testSettings();
        settings.WangwangCharset = QStringLiteral("UTF-8");
        return ServiceAddresses(settings);
    }

private Q_SLOTS:
    // The reach of a build: the web's two ports, and each port a service host
    // names, one by one; nothing between them.
    void theReachHasTheSettingsPorts_data() {
        // Column names and types have to match the QFETCH lines of the test, since values are
        // looked up by name while it runs.
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("reached");
        // Each open port is listed with its neighbours on both sides, so a range one too wide
        // fails: 8081 is reached while 8080 and 8082 are not. The first entry spells out std::pair
        // because the element type is deduced from it; the bare braces after it then convert.
        for (const auto &[port, reached] : {std::pair{80, true},
                                            {443, true},
                                            {8081, true},
                                            {79, false},
                                            {81, false},
                                            {442, false},
                                            {444, false},
                                            {8080, false},
                                            {8082, false}})
            QTest::newRow(qPrintable(QString::number(port))) << port << reached;
    }
    void theReachHasTheSettingsPorts() {
        QFETCH(int, port);
        QFETCH(bool, reached);
        // The Wangwang host of the tests' settings is on port 8081.
        const ServiceReach reach = serviceReachFor(test::testSettings());
        // Both ends of a range count as inside, so a single port is a range whose first and last
        // are equal. With no ranges at all the result is false, and the rows for 80, 443 and 8081
        // would fail.
        const bool inAny =
            std::any_of(reach.ports.cbegin(), reach.ports.cend(), [port](const PortRange &range) {
                return port >= range.first && port <= range.last;
            });
        QCOMPARE(inAny, reached);
        QCOMPARE(reach.sites, test::testSettings().ServiceSites);
    }

    // The addresses are built here, while the table is filled, so the test itself has only two
    // strings to compare.
    void builds_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        const ServiceAddresses &a = addresses;

        QTest::newRow("qq presence") << a.QqPresenceAddress(QStringLiteral("123"))
                                     << QStringLiteral("http://qq-presence.test/pa?p=2:123:41");
        QTest::newRow("qq chat")
            << a.QqChatAddress(QStringLiteral("123456789"))
            << QStringLiteral(
                   "http://qq-presence.test/msgrd?V=1&Uin=123456789&Site=maker.test&Menu=yes");
        QTest::newRow("qq group prefix")
            << a.QqGroupPrefix() << QStringLiteral("http://qq-group.test/#jointhegroup/gid/");
        // The join address is made from a prefix handed in, here the one from the row above,
        // followed by the group number.
        QTest::newRow("qq group join")
            << ServiceAddresses::QqGroupJoinAddress(a.QqGroupPrefix(), QStringLiteral("20000002"))
            << QStringLiteral("http://qq-group.test/#jointhegroup/gid/20000002");
        QTest::newRow("wangwang presence")
            << a.WangwangPresenceAddress(QStringLiteral("shop_owner"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=shop_owner&s=1");
        QTest::newRow("wangwang message")
            << a.WangwangMessageAddress(QStringLiteral("shop_owner"))
            << QStringLiteral("http://wangwang.test:8081/msg.ww?v=2&uid=shop_owner&s=1");
        // The expected text really holds the five characters &amp; between parameters; a plain &
        // there would fail the row.
        QTest::newRow("trade message keeps &amp;")
            << a.TradeMessageAddress(QStringLiteral("abc"))
            << QStringLiteral("http://trade.test/msg.aw?v=2&amp;uid=abc&amp;site=cnalichn&amp;s=1");
        QTest::newRow("msn") << a.MsnAddress(QStringLiteral("someone@example.com"))
                             << QStringLiteral("msnim:add?contact=someone@example.com");
        QTest::newRow("yahoo") << a.YahooAddress(QStringLiteral("xq301"))
                               << QStringLiteral("ymsgr:sendIM?xq301");
        QTest::newRow("skype") << a.SkypeAddress(QStringLiteral("tom.skype"))
                               << QStringLiteral("callto://tom.skype");
        QTest::newRow("offline image")
            << a.WangwangOfflineImageAddress()
            << QStringLiteral("http://images.test/actions/wbtx/wangwang/1/offline.gif");

        // Typed text is one component: it can neither add a parameter nor end the query.
        QTest::newRow("blank and & in an account")
            << a.WangwangPresenceAddress(QStringLiteral("a b&s=0"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=a%20b%26s%3D0&s=1");
        // The slashes are escaped and the dots are not, so "/../" becomes %2F..%2F and cannot act
        // as a path step.
        QTest::newRow("fragment and path characters")
            << a.QqPresenceAddress(QStringLiteral("1#/../x?y"))
            << QStringLiteral("http://qq-presence.test/pa?p=2:1%23%2F..%2Fx%3Fy:41");
        QTest::newRow("surrounding blanks kept")
            << a.MsnAddress(QStringLiteral("  bob  "))
            << QStringLiteral("msnim:add?contact=%20%20bob%20%20");
        QTest::newRow("blanks only")
            << a.SkypeAddress(QStringLiteral("   ")) << QStringLiteral("callto://%20%20%20");
        // The typed % has to become %25, or a reader of the address would take it for the start of
        // an escape.
        QTest::newRow("plus and colon kept, percent encoded")
            << a.YahooAddress(QStringLiteral("a+b%c:d"))
            << QStringLiteral("ymsgr:sendIM?a+b%25c:d");
        QTest::newRow("a skype phone number and live name as typed")
            << a.SkypeAddress(QStringLiteral("+86138:live:x@y"))
            << QStringLiteral("callto://+86138:live:x@y");
        QTest::newRow("what ends a skype name") << a.SkypeAddress(QStringLiteral("a/b?c#d[e]"))
                                                << QStringLiteral("callto://a%2Fb%3Fc%23d%5Be%5D");
        QTest::newRow("what starts another msn parameter")
            << a.MsnAddress(QStringLiteral("a&b=c#d"))
            << QStringLiteral("msnim:add?contact=a%26b%3Dc%23d");
        QTest::newRow("chinese as utf-8 to qq")
            << a.QqChatAddress(QStringLiteral("张三"))
            << QStringLiteral("http://qq-presence.test/msgrd?V=1&Uin=%E5%BC%A0%E4%B8%89"
                              "&Site=maker.test&Menu=yes");
        QTest::newRow("chinese as utf-8 to a messenger")
            << a.YahooAddress(QStringLiteral("张三"))
            << QStringLiteral("ymsgr:sendIM?%E5%BC%A0%E4%B8%89");
        // The Wangwang side reads an account without a charset parameter as GB18030.
        QTest::newRow("chinese as gb18030 to wangwang presence")
            << a.WangwangPresenceAddress(QStringLiteral("张三"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=%D5%C5%C8%FD&s=1");
        // The blank is one byte, 20, in GB18030 as in ASCII, so it sits as %20 between the
        // two-byte pairs D5 C5 and C8 FD.
        QTest::newRow("chinese as gb18030 to a wangwang message")
            << a.WangwangMessageAddress(QStringLiteral("张 三"))
            << QStringLiteral("http://wangwang.test:8081/msg.ww?v=2&uid=%D5%C5%20%C8%FD&s=1");
        QTest::newRow("chinese as gb18030 to the trade messenger")
            << a.TradeMessageAddress(QStringLiteral("张三@x"))
            << QStringLiteral(
                   "http://trade.test/msg.aw?v=2&amp;uid=%D5%C5%C8%FD@x&amp;site=cnalichn&amp;s=1");
        QTest::newRow("ascii unchanged by gb18030")
            << a.WangwangPresenceAddress(QStringLiteral("Az09-._~@ &"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=Az09-._~@%20%26&s=1");
        // This character is four bytes in GB18030: 94 39 FC 36. The bytes 39 and 36 are the ASCII
        // digits 9 and 6 and stay as they are, which gives %94, 9, %FC, 6.
        QTest::newRow("astral character in gb18030")
            << a.WangwangPresenceAddress(QStringLiteral("😀"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=%949%FC6&s=1");
        QTest::newRow("a build for utf-8 wangwang")
            << utf8Wangwang().WangwangPresenceAddress(QStringLiteral("张三"))
            << QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=%E5%BC%A0%E4%B8%89&s=1");
        QTest::newRow("control characters") << a.SkypeAddress(QStringLiteral("a\tb\nc\x7f"))
                                            << QStringLiteral("callto://a%09b%0Ac%7F");
        QTest::newRow("unreserved and @ unchanged")
            << a.MsnAddress(QStringLiteral("Az09-._~@x"))
            << QStringLiteral("msnim:add?contact=Az09-._~@x");
        // The typed & and ; turn into %26 and %3B, so a typed entity cannot be confused with the
        // &amp; that separates the parameters.
        QTest::newRow("html entity typed in trade account")
            << a.TradeMessageAddress(QStringLiteral("a&amp;b"))
            << QStringLiteral(
                   "http://trade.test/msg.aw?v=2&amp;uid=a%26amp%3Bb&amp;site=cnalichn&amp;s=1");
    }
    void builds() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(address, expected);
    }

    // Decoding the inserted component always gives back the typed text, in the
    // character set each service reads.
    void typedTextRoundTrips_data() {
        QTest::addColumn<bool>("wangwang");
        QTest::addColumn<QString>("charset");
        QTest::newRow("messenger address, utf-8") << false << QStringLiteral("UTF-8");
        QTest::newRow("wangwang address, gb18030") << true << QStringLiteral("GB18030");
    }
    void typedTextRoundTrips() {
        QFETCH(bool, wangwang);
        QFETCH(QString, charset);
        const QString specials = QStringLiteral(" &#%?=+/:@;,'\"<>\\[]{}|^`\t\r\n\x01\x7f");
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20261218);
        const QString prefix = wangwang
                                   ? QStringLiteral("http://wangwang.test:8081/online.ww?v=2&uid=")
                                   : QStringLiteral("msnim:add?contact=");
        const QString suffix = wangwang ? QStringLiteral("&s=1") : QString();
        for (int round = 0; round < 2000; ++round) {
            QString typed;
            // The upper bound is excluded, so a text has 1 to 23 characters. Its size() can be
            // larger, because a character beyond U+FFFF takes two QChars.
            const int length = int(random.bounded(1, 24));
            for (int i = 0; i < length; ++i) {
                switch (random.bounded(4)) {
                case 0:
                    typed += specials.at(random.bounded(int(specials.size())));
                    break;
                case 1:
                    typed += QChar(char16_t(random.bounded(0x20, 0x7f)));
                    break;
                case 2:
                    typed += QChar(char16_t(random.bounded(0x4e00, 0x9fff)));
                    break;
                default: {
                    // Any scalar value, astral planes included; no lone surrogates.
                    char32_t code = char32_t(random.bounded(1, 0x10ffff));
                    // A surrogate code point alone has no valid encoding and could not come back
                    // unchanged, so it is swapped for U+FFFD.
                    if (code >= 0xd800 && code <= 0xdfff)
                        code = 0xfffd;
                    typed += QString::fromUcs4(&code, 1);
                }
                }
            }
            const QString address =
                wangwang ? addresses.WangwangPresenceAddress(typed) : addresses.MsnAddress(typed);
            // The cut below relies on both ends being in place. For the messenger the suffix is
            // empty, which endsWith accepts.
            QVERIFY(address.startsWith(prefix) && address.endsWith(suffix));
            // With "bob" typed, the msnim address is 21 characters and its prefix 18, so mid(18,
            // 3) gives back "bob".
            const QString component =
                address.mid(prefix.size(), address.size() - prefix.size() - suffix.size());
            // A messenger's query value keeps what is legal in it as itself,
            // but nothing that would start another parameter or end it.
            const QString kept =
                wangwang ? QStringLiteral("-._~@%") : QStringLiteral("-._~@%!$'()*+,;:/?");
            // The % is among the kept characters because it begins each escape; &, # and = are in
            // neither list, so one left unescaped fails here.
            for (QChar c : component) {
                QVERIFY2(c.isLetterOrNumber() || kept.contains(c), qPrintable(address));
                // isLetterOrNumber is also true for a Chinese character, so this is the check that
                // demands it be escaped. It also means toLatin1 below loses nothing.
                QVERIFY(c.unicode() < 0x80);
            }
            // A decoder carries state from one call to the next, so each round gets a new one.
            QStringDecoder decoder(qPrintable(charset));
            // Escapes are undone to raw bytes first and only then read in the character set, since
            // one character may span several escapes. The QString conversion is what runs the
            // decoding, so hasError has to be asked afterwards.
            QCOMPARE(QString(decoder(QByteArray::fromPercentEncoding(component.toLatin1()))),
                     typed);
            QVERIFY(!decoder.hasError());
        }
    }
};

// Supplies a main without an application object; these tests work on strings and settings and need
// no event loop.
QTEST_APPLESS_MAIN(TestAddresses)

#include "test_addresses.moc"
