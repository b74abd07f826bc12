// Where the program's connections may go: the reach rule on its own, with
// the program's ports, the web's two, each alone.
#include "rules/ReachRule.h"

#include <QTest>
#include <arpa/inet.h>
#include <optional>

using namespace lanque;

namespace {

// `text` as an address, IPv4 in its IPv6 form; nothing when it is a name.
std::optional<IpAddress> addressIn(const QString &text) {
    // Held in a local so the bytes outlive both parses below, which read them through a raw
    // pointer.
    const QByteArray latin = text.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, latin.constData(), &v4) == 1)
        return ipv4Address(ntohl(v4.s_addr));
    IpAddress v6{};
    // inet_pton writes 16 bytes straight into v6, so IpAddress must hold at least that many, in
    // network order.
    if (inet_pton(AF_INET6, latin.constData(), v6.data()) == 1)
        return v6;
    // A host such as wpa.qq.com ends here, and the empty result is what sends whatMayBeAsked to
    // mayAskName.
    return std::nullopt;
}

// Two ranges of one port each. A single range from 80 to 443 would let through 100 and 442, which
// the rows below expect to be refused.
const QList<PortRange> WebPorts{{80, 80}, {443, 443}};

} // namespace

// Each test builds its own ReachRule from the site list, the port ranges and the addresses among
// the sites already parsed, then puts one table row to it. Qt pairs a test with its table by the
// _data suffix.
class TestReachRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a connection may ask for: a name on the sites or an address a
    // site names, on a listed port.
    void whatMayBeAsked_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("mayAsk");
        // The values must be streamed in the order and types of the columns above, or QFETCH
        // fails.
        const auto row = [](const char *name, const char *host, int port, bool mayAsk) {
            QTest::newRow(name) << QString::fromLatin1(host) << port << mayAsk;
        };
        row("a site on 80", "wpa.qq.com", 80, true);
        row("a site on 443", "wpa.qq.com", 443, true);
        row("a site on 81", "wpa.qq.com", 81, false);
        row("a site between the two", "wpa.qq.com", 100, false);
        row("a site on 442", "wpa.qq.com", 442, false);
        row("a site on 444", "wpa.qq.com", 444, false);
        row("a site on 8080", "wpa.qq.com", 8080, false);
        // This ends in qq.com but has no dot before it, so comparing endings alone would wrongly
        // accept it.
        row("a name off the sites", "evilqq.com", 80, false);
        row("a name in capitals", "WPA.QQ.COM", 80, false);
        row("a name with a space", "wpa qq.com", 80, false);
        row("the named address", "203.0.113.9", 80, true);
        // This parses as IPv6, yet must be judged the same as the plain IPv4 row above.
        row("the named address, as IPv6", "::ffff:203.0.113.9", 80, true);
        row("the named address on 81", "203.0.113.9", 81, false);
        row("another address", "203.0.113.10", 80, false);
    }
    void whatMayBeAsked() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, mayAsk);
        // The literal address is given twice, as site text and parsed. The parsed one is
        // dereferenced unchecked, so it must stay a valid address.
        const ReachRule rule({QStringLiteral("qq.com"), QStringLiteral("203.0.113.9")}, WebPorts,
                             {*addressIn(QStringLiteral("203.0.113.9"))});
        const std::optional<IpAddress> address = addressIn(host);
        // The parse result picks the question: an address goes to mayAskAddress, anything else to
        // mayAskName. The rows' ports all fit in quint16.
        QCOMPARE(address ? rule.mayAskAddress(*address, quint16(port))
                         : rule.mayAskName(host, quint16(port)),
                 mayAsk);
    }

    // An address a site names is asked for in any of its forms.
    void aNamedAddressInItsOtherForms_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("mayAsk");
        QTest::newRow("as named") << "127.0.0.1" << true;
        QTest::newRow("as IPv6") << "::ffff:127.0.0.1" << true;
        // The old IPv4-compatible form: twelve zero bytes, then the four of 127.0.0.1.
        QTest::newRow("as IPv6 once wrote it") << "::127.0.0.1" << true;
        QTest::newRow("IPv6's own loopback") << "::1" << true;
        QTest::newRow("another loopback address") << "127.0.0.2" << false;
        QTest::newRow("another, as IPv6") << "::ffff:127.0.0.2" << false;
    }
    void aNamedAddressInItsOtherForms() {
        QFETCH(QString, host);
        QFETCH(bool, mayAsk);
        const ReachRule rule({QStringLiteral("127.0.0.1")}, WebPorts,
                             {*addressIn(QStringLiteral("127.0.0.1"))});
        // Dereferenced unchecked, so a new row must hold an address and not a name.
        QCOMPARE(rule.mayAskAddress(*addressIn(host), 80), mayAsk);
    }

    // Where a name may lead: the public internet, and an address a site names.
    void whereANameMayLead_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("mayConnect");
        const auto row = [](const char *address, bool mayConnect) {
            QTest::newRow(address) << QString::fromLatin1(address) << mayConnect;
        };
        row("203.0.113.10", true);
        row("8.8.8.8", true);
        row("127.0.0.1", false);
        row("127.0.1.1", false);
        row("127.255.255.254", false);
        row("126.255.255.255", true);
        row("128.0.0.1", true);
        row("10.1.2.3", false);
        row("11.0.0.1", true);
        row("172.16.0.1", false);
        row("172.31.255.255", false);
        row("172.32.0.1", true);
        row("172.15.255.255", true);
        row("192.168.1.1", false);
        row("169.254.1.1", false);
        row("100.64.0.1", false);
        row("100.127.255.255", false);
        row("100.128.0.1", true);
        row("192.0.0.1", false);
        row("198.18.0.1", false);
        row("198.19.255.255", false);
        row("198.20.0.1", true);
        row("0.0.0.0", false);
        row("224.0.0.1", false);
        row("240.0.0.1", false);
        row("255.255.255.255", false);
        row("::", false);
        row("::1", false);
        row("::127.0.0.1", false);
        row("::8.8.8.8", true);
        row("::1:7f00:1", true); // no IPv4 form
        row("fe80::1", false);
        // fe80::/10 ends at febf, which makes fec0 the first prefix past it.
        row("febf::1", false);
        row("fec0::1", true);
        row("fc00::1", false);
        row("fd00::1", false);
        row("ff02::1", false);
        row("64:ff9b::7f00:1", false);
        row("64:ff9b::808:808", false);
        row("::ffff:127.0.0.1", false);
        row("::ffff:10.0.0.1", false);
        row("::ffff:203.0.113.10", true);
        row("2001:db8::1", true);
        // A named address wins over the refused range it lies in.
        row("127.0.0.9", true);        // a site names it
        row("::ffff:127.0.0.9", true); // the same, as IPv6
    }
    void whereANameMayLead() {
        QFETCH(QString, address);
        QFETCH(bool, mayConnect);
        const ReachRule rule({QStringLiteral("qq.com"), QStringLiteral("127.0.0.9")}, {{80, 80}},
                             {*addressIn(QStringLiteral("127.0.0.9"))});
        const std::optional<IpAddress> reached = addressIn(address);
        // Stops the test on a row that does not parse, before the dereference below.
        QVERIFY(reached);
        QCOMPARE(rule.mayConnect(*reached), mayConnect);
    }
};

QTEST_APPLESS_MAIN(TestReachRule)
#include "test_reach_rule.moc"
