// The guard of a pane's page inside the engine process, on its own: web
// pages load; an address for the desktop never loads, and the window hears of
// it, with whether the click's grant allows it there then; the window hears
// of any other place the page's own navigation led to in its main frame, and
// of nothing a page does elsewhere.
#include "engine/process/ClickGuard.h"

#include <QTest>

using namespace lanque;
using engine::ClickGuard;

namespace {

struct Told {
    QString address;
    Lead lead;
    bool mainFrame;
    bool mayHandOff;
};

} // namespace

Q_DECLARE_METATYPE(lanque::Lead)

class TestClickGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatLoadsAndWhatIsTold_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Lead>("lead");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("mayHandOff");
        const QString web = QStringLiteral("http://wpa.qq.com/msgrd?v=3");
        const QString granted = QStringLiteral("tencent://message/?uin=1");
        const QString other = QStringLiteral("skype:someone");
        const QString refused = QStringLiteral("file:///etc/passwd");
        QTest::newRow("a web page") << web << Lead::Navigation << true << true << false << false;
        QTest::newRow("a web frame, by the page")
            << web << Lead::PageAction << false << true << false << false;
        QTest::newRow("the granted client, by the server")
            << granted << Lead::Navigation << true << false << true << true;
        QTest::newRow("the granted client, by a frame's script")
            << granted << Lead::PageAction << false << false << true << true;
        QTest::newRow("another client, by the page's redirect")
            << other << Lead::Redirect << true << false << true << false;
        QTest::newRow("another client, by a link")
            << other << Lead::PageAction << true << false << false << false;
        QTest::newRow("a file, by the server")
            << refused << Lead::Navigation << true << false << true << false;
        QTest::newRow("a file, in a frame")
            << refused << Lead::Redirect << false << false << false << false;
    }
    void whatLoadsAndWhatIsTold() {
        QFETCH(QString, address);
        QFETCH(Lead, lead);
        QFETCH(bool, mainFrame);
        QFETCH(bool, loads);
        QFETCH(bool, told);
        QFETCH(bool, mayHandOff);
        QList<Told> heard;
        ClickGuard guard([&](const QString &to, Lead by, bool main, bool may) {
            heard.append({to, by, main, may});
        });
        guard.grant(1, {QStringLiteral("tencent")});
        QCOMPARE(guard.acceptInPane(address, lead, mainFrame), loads);
        QCOMPARE(heard.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(heard.first().address, address);
            QCOMPARE(heard.first().mainFrame, mainFrame);
            QCOMPARE(heard.first().mayHandOff, mayHandOff);
        }
    }

    // The grant is used once; a new click's grant replaces the old one; one
    // whose navigation ended with no page is over.
    void theGrantIsTheClicks() {
        QList<Told> heard;
        ClickGuard guard([&](const QString &to, Lead by, bool main, bool may) {
            heard.append({to, by, main, may});
        });
        const QString client = QStringLiteral("tencent://message/?uin=1");
        guard.grant(1, {QStringLiteral("tencent")});
        guard.acceptInPane(client, Lead::PageAction, false);
        guard.acceptInPane(client, Lead::PageAction, false);
        QCOMPARE(heard.size(), 1); // a second ask from a frame is not even told
        QVERIFY(heard.first().mayHandOff);
        guard.grant(2, {QStringLiteral("tencent")});
        guard.finished(2, Ended::Failed);
        guard.acceptInPane(client, Lead::Navigation, true);
        QCOMPARE(heard.size(), 2);
        QVERIFY(!heard.last().mayHandOff);
        guard.grant(3, {QStringLiteral("tencent")});
        guard.finished(3, Ended::Loaded); // a page arrived: it still may, for a while
        guard.acceptInPane(client, Lead::Redirect, true);
        QCOMPARE(heard.size(), 3);
        QVERIFY(heard.last().mayHandOff);
        // A page whose own redirect led where it may not has left what it was for.
        guard.grant(4, {QStringLiteral("tencent")});
        guard.finished(4, Ended::Loaded);
        guard.acceptInPane(QStringLiteral("callto://premiumline"), Lead::Redirect, true);
        guard.acceptInPane(client, Lead::PageAction, false);
        QCOMPARE(heard.size(), 4);
        QVERIFY(!heard.last().mayHandOff);
    }
};

QTEST_APPLESS_MAIN(TestClickGuard)
#include "test_click_guard.moc"
