/*
 * Checks which texts isNumeric accepts, running one table row per text under a Chinese locale and
 * then trying separators under German and Chinese ones. Each run builds its own check from an
 * explicit locale, so results don't depend on the machine's settings or on row order.
 */
#include "desktop/LocaleNumberCheck.h"

#include <QTest>

using namespace lanque;

// Which texts the locale's conversion reads as a number: the QQ panel's test.
class TestLocaleNumberCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numericTest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "123456789" << true;
        // Nearly 1e310, past the largest double (about 1.8e308), yet it must count as a number;
        // the next row, too large but written with an exponent, must not.
        QTest::newRow("310 digits") << QString(310, u'9') << true;
        QTest::newRow("a number past a double") << "1e400" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading zeros") << "000123" << true;
        QTest::newRow("minus sign") << "-12" << true;
        QTest::newRow("plus sign") << "+12" << true;
        QTest::newRow("decimal point") << "1.5" << true;
        QTest::newRow("exponent") << "1e5" << true;
        QTest::newRow("blanks around") << " 12 " << true;
        QTest::newRow("name") << "abc" << false;
        QTest::newRow("digits and chinese") << "12三" << false;
        QTest::newRow("chinese digits") << "一二三" << false;
        QTest::newRow("inner blank") << "1 2" << false;
        QTest::newRow("not a number") << "nan" << false;
        QTest::newRow("infinity") << "inf" << false;
        QTest::newRow("hexadecimal") << "0x1F" << false;
    }
    void numericTest() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        const LocaleNumberCheck test(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(test.isNumeric(text), numeric);
    }

    void numericTestAlsoReadsTheSystemLocale() {
        const LocaleNumberCheck german(QLocale(QLocale::German, QLocale::Germany));
        // German's decimal sign is the comma, so this reads as 1.5.
        QVERIFY(german.isNumeric(QStringLiteral("1,5")));
        QVERIFY(german.isNumeric(QStringLiteral("1.5"))); // the C locale
        const LocaleNumberCheck chinese(QLocale(QLocale::Chinese, QLocale::China));
        // Here the comma groups thousands: 1234.
        QVERIFY(chinese.isNumeric(QStringLiteral("1,234")));
    }
};

QTEST_GUILESS_MAIN(TestLocaleNumberCheck)
#include "test_locale_number_check.moc"
