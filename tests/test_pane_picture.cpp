// A status picture on the visible pane, without a page: it is shown once
// decoded, unless its decoding took longer than its budget, even when the
// window had no turn to notice the budget running out.
#include "engine/host/EngineHost.h"
#include "engine/host/EnginePane.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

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
        // The engine is never started: a picture needs none.
        EngineHost engine(EngineHost::installedProgramPath(), test::loopbackSites());
        test::FakeShellOpen desktop;
        QWidget host;
        host.resize(121, 59);
        host.show();
        EnginePane pane(engine, desktop, &host, NavigationTimeLimit, PageIdleLimit,
                        &std::chrono::steady_clock::now, std::chrono::milliseconds(budgetMs));
        QSignalSpy noPicture(&pane.display(), &PaneDisplay::noPicture);
        pane.display().showPicture(test::solidPng(77, 22, Qt::green));
        QThread::msleep(300);
        const auto picture = [&host] {
            return host.findChild<QLabel *>(QStringLiteral("picture"));
        };
        QVERIFY(QTest::qWaitFor([&] { return picture() || !noPicture.isEmpty(); }, 10000));
        QTest::qWait(100);
        QCOMPARE(picture() != nullptr, shown);
        QCOMPARE(noPicture.size(), shown ? 0 : 1);
    }
};

QTEST_MAIN(TestPanePicture)

#include "test_pane_picture.moc"
