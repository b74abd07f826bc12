// A picture with frames plays as its loop count says, then stays on its last
// frame: the player on its own, its frames made here.
#include "widgets/PlayingPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace lanque;

namespace {

constexpr int FrameMs = 30;

DecodedPicture twoFrames(int loops) {
    DecodedPicture picture;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green)}) {
        QImage frame(4, 4, QImage::Format_RGB32);
        frame.fill(colour);
        picture.frames.append(frame);
        picture.delaysMs.append(FrameMs);
    }
    picture.loops = loops;
    return picture;
}

// How many times the label's frame changed, watched until it has stayed
// still for `stillFor`, or until `watchFor` has passed.
int framesShown(const QLabel &label, int stillForMs, int watchForMs) {
    int shown = 1;
    qint64 key = label.pixmap().cacheKey();
    QElapsedTimer watched;
    QElapsedTimer still;
    watched.start();
    still.start();
    while (still.elapsed() < stillForMs && watched.elapsed() < watchForMs) {
        QTest::qWait(2);
        if (const qint64 now = label.pixmap().cacheKey(); now != key) {
            key = now;
            ++shown;
            still.start();
        }
    }
    return shown;
}

} // namespace

class TestPlayingPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each loop shows both frames again; the first showing is no loop.
    void itPlaysAsOftenAsItsLoopCountSays_data() {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("shown");
        QTest::newRow("no loop") << 0 << 2;
        QTest::newRow("one loop") << 1 << 4;
        QTest::newRow("two loops") << 2 << 6;
    }
    void itPlaysAsOftenAsItsLoopCountSays() {
        QFETCH(int, loops);
        QFETCH(int, shown);
        PlayingPicture label(twoFrames(loops), nullptr);
        QCOMPARE(framesShown(label, 10 * FrameMs, 100 * FrameMs), shown);
        QCOMPARE(label.pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
    }

    // A positive control for the rows above: without a count it goes on.
    void withoutALoopCountItPlaysOn() {
        PlayingPicture label(twoFrames(-1), nullptr);
        QVERIFY(framesShown(label, 10 * FrameMs, 20 * FrameMs) > 8);
    }
};

QTEST_MAIN(TestPlayingPicture)
#include "test_playing_picture.moc"
