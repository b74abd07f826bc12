/*
 * Fills Qt Test data tables with typed accounts and the addresses expected for them, and with
 * header controls and the pages they open. Each function declares its columns before adding rows,
 * so it belongs in a test's data function, and the test fetches the values as QString under the
 * same column names.
 */
#pragma once

#include <QTest>

namespace lanque::test {

// What each messenger button hands over for a typed account; shared by the
// window tests on fakes and the end-to-end desktop test.
inline void addMessengerAccountRows() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("address");
    // Streams the values in the order of the columns above: Qt Test matches them by position, so a
    // new column needs a value here too.
    const auto row = [](const char *name, const char *button, const QString &account,
                        const QString &address) {
        QTest::newRow(name) << QString::fromLatin1(button) << account << address;
    };
    row("msn, plain", "cmdMSN", QStringLiteral("bob@example.com"),
        QStringLiteral("msnim:add?contact=bob@example.com"));
    // Blanks are neither trimmed nor taken as an empty account.
    row("msn, blanks only", "cmdMSN", QStringLiteral("  "),
        QStringLiteral("msnim:add?contact=%20%20"));
    row("yahoo, surrounding blanks", "cmdYahoo", QStringLiteral(" xq301 "),
        QStringLiteral("ymsgr:sendIM?%20xq301%20"));
    row("yahoo, ampersand", "cmdYahoo", QStringLiteral("a&b"),
        QStringLiteral("ymsgr:sendIM?a%26b"));
    row("skype, at sign", "cmdSkype", QStringLiteral("tom@live"),
        QStringLiteral("callto://tom@live"));
    // Escapes stand for UTF-8 bytes, so each Chinese character becomes three of them and the blank
    // one.
    row("skype, chinese and blank", "cmdSkype", QStringLiteral("汤 姆"),
        QStringLiteral("callto://%E6%B1%A4%20%E5%A7%86"));
    row("skype, capitals kept", "cmdSkype", QStringLiteral("Tom.Smith"),
        QStringLiteral("callto://Tom.Smith"));
    row("skype, a phone number", "cmdSkype", QStringLiteral("+8613800000000"),
        QStringLiteral("callto://+8613800000000"));
    row("skype, a live name", "cmdSkype", QStringLiteral("live:abc"),
        QStringLiteral("callto://live:abc"));
    // The percent sign is escaped too, since a bare one would read as the start of an escape.
    row("skype, what would end the name", "cmdSkype", QStringLiteral("a/b?c#d%"),
        QStringLiteral("callto://a%2Fb%3Fc%23d%25"));
    row("msn, what would start a parameter", "cmdMSN", QStringLiteral("a=b&c+d"),
        QStringLiteral("msnim:add?contact=a%3Db%26c+d"));
    // The slash and question mark, escaped in a Skype name, stay as typed here inside the query.
    row("yahoo, legal in a query", "cmdYahoo", QStringLiteral("x:y/z?(1)"),
        QStringLiteral("ymsgr:sendIM?x:y/z?(1)"));
}

// The page each header control opens, with the test settings.
inline void addHeaderLinkRows() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::newRow("about") << QStringLiteral("cmdAbout") << QStringLiteral("http://maker.test/");
    QTest::newRow("advertisement")
        << QStringLiteral("lblAD") << QStringLiteral("http://ad.maker.test/");
    QTest::newRow("directory") << QStringLiteral("lblDaohang")
                               << QStringLiteral("http://maker.test/cn");
}

} // namespace lanque::test
