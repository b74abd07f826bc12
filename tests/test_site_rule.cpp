// Which hosts and addresses are on the service sites, the rule on its own.
#include "rules/SiteRule.h"

#include <QTest>
#include <QUrl>

using namespace lanque;

// Pins down the site rule by tables of input and expected verdict, with no network involved. A
// host passes when it equals a listed site or ends in a dot followed by one; an address also needs
// the scheme http or https. Qt Test runs each slot once per row of its _data partner, and both
// tables are judged against the same list of sites.
class TestSiteRule : public QObject {
    Q_OBJECT

    const QStringList sites{QStringLiteral("qq.com"), QStringLiteral("alisoft.com"),
                            QStringLiteral("127.0.0.1")};

private Q_SLOTS:
    void hosts_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("onSites");
        const auto row = [](const char *host, bool onSites) {
            // The input doubles as the row's name, so a failure report shows which host it was.
            QTest::newRow(host) << QString::fromLatin1(host) << onSites;
        };
        row("qq.com", true);
        row("wpa.qq.com", true);
        row("a.b.qq.com", true);
        row("img.alisoft.com", true);
        row("127.0.0.1", true);
        row("evilqq.com", false);     // ends like a site, not under it
        row("qq.com.evil.cn", false); // begins like one
        row("xqq.com", false);
        row("qq.co", false);
        row("com", false); // the site's own suffix
        row("", false);
        row("127.0.0.11", false); // an address is a site only as written
        // Passes by the same suffix match as wpa.qq.com, since it ends in ".127.0.0.1"; addresses
        // get no numeric treatment.
        row("1.127.0.0.1", true);
    }
    void hosts() {
        QFETCH(QString, host);
        QFETCH(bool, onSites);
        QCOMPARE(hostIsOnSites(host, sites), onSites);
    }

    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("mayBeAsked");
        const auto row = [](const char *address, bool mayBeAsked) {
            QTest::newRow(address) << QString::fromLatin1(address) << mayBeAsked;
        };
        row("http://wpa.qq.com/pa?p=2:1:41", true);
        row("https://wpa.qq.com/", true);
        row("http://wpa.qq.com:8080/", true); // the port is the reach's matter
        // The host here and in the next row is on the sites, so the scheme alone must refuse them.
        row("ftp://wpa.qq.com/", false);
        row("file://wpa.qq.com/etc/passwd", false);
        row("tencent://message/?uin=1", false);
        row("http://evilqq.com/", false);
        row("http://wpa.qq.com.evil.cn/", false);
        row("http://qq.com@evil.cn/", false); // what comes before @ is no host
        row("http://127.0.0.1:8081/online.ww", true);
        row("http://[::1]/", false);
        row("not an address", false);
        row("", false);
    }
    void addresses() {
        QFETCH(QString, address);
        QFETCH(bool, mayBeAsked);
        QCOMPARE(isWebAddressOnSites(QUrl(address, QUrl::StrictMode), sites), mayBeAsked);
    }

    void webSchemes() {
        QVERIFY(isWebScheme(QStringLiteral("http")));
        QVERIFY(isWebScheme(QStringLiteral("https")));
        // The comparison is case-sensitive; QUrl lowercases a scheme as it parses, so an address
        // written with HTTP still arrives as http.
        for (const char *other : {"ftp", "file", "ws", "about", "data", "javascript", "HTTP", ""})
            QVERIFY2(!isWebScheme(QString::fromLatin1(other)), other);
    }
};

QTEST_APPLESS_MAIN(TestSiteRule)

#include "test_site_rule.moc"
