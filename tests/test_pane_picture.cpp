// A status picture on a pane's display: it is shown once decoded, and takes
// the page's place then, unless its decoding took longer than its budget,
// even when the window had no turn to notice the budget running out.
#include "tests/support/LoopbackServer.h"
#include "widgets/OverlayDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace lanque;
using namespace std::chrono_literals;

class TestPanePicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is held while the picture decodes and past its budget: the
    // decoded picture and the budget's end then wait together, the picture
    // first, and it is still given up. With a budget it keeps, it shows.
    void aPictureDecodedPastItsBudgetIsGivenUp_data() {
        QTest::addColumn<int>("budgetMs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("past its budget") << 50 << false;
        QTest::newRow("within its budget") << 10000 << true;
    }
    void aPictureDecodedPastItsBudgetIsGivenUp() {
        QFETCH(int, budgetMs);
        QFETCH(bool, shown);
        QWidget host;
        host.resize(121, 59);
        host.show();
        int pageEnded = 0;
        OverlayDisplay display(
            &host, [&pageEnded] { ++pageEnded; }, std::chrono::milliseconds(budgetMs));
        QSignalSpy noPicture(&display, &PaneDisplay::noPicture);
        display.showPicture(test::solidPng(77, 22, Qt::green));
        QThread::msleep(300);
        const auto picture = [&host] {
            return host.findChild<QLabel *>(QStringLiteral("picture"));
        };
        QVERIFY(QTest::qWaitFor([&] { return picture() || !noPicture.isEmpty(); }, 10000));
        QTest::qWait(100);
        QCOMPARE(picture() != nullptr, shown);
        QCOMPARE(noPicture.size(), shown ? 0 : 1);
        // Only a picture on show ends the page it covers.
        QCOMPARE(pageEnded, shown ? 1 : 0);
    }
};

QTEST_MAIN(TestPanePicture)

#include "test_pane_picture.moc"
