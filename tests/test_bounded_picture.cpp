// The status picture decoder on its own: what is a picture, what is past a
// bound, and how long each frame is shown.
#include "tests/support/LoopbackServer.h"
#include "widgets/BoundedPicture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace lanque;
using test::gifOfOneColour;

namespace {

QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage green(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

} // namespace

class TestBoundedPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bounds the program keeps, which the rows below meet at their edges.
    void theProgramsBounds() {
        QCOMPARE(PictureSizeLimit, QSize(320, 320));
        QCOMPARE(PicturePixelLimit, 500'000);
        QCOMPARE(JpegScanLimit, 64);
        QCOMPARE(PictureDecodeBudget, std::chrono::milliseconds(1000));
        QCOMPARE(ShortestFrameMs, 20);
        QCOMPARE(ShortFrameShownMs, 100);
    }

    // PNG, JPEG and GIF are pictures; any other format is none, however well formed.
    void formats_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("shown");
        QTest::newRow("png") << encoded(green({77, 22}), "png") << true;
        QTest::newRow("jpeg") << encoded(green({77, 22}), "jpeg") << true;
        QTest::newRow("gif") << gifOfOneColour({77, 22}, {77, 22}, 1, 100) << true;
        QTest::newRow("bmp") << encoded(green({77, 22}), "bmp") << false;
        QTest::newRow("ppm") << encoded(green({77, 22}), "ppm") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void formats() {
        QFETCH(QByteArray, data);
        QFETCH(bool, shown);
        QCOMPARE(decodeBoundedPicture(data).has_value(), shown);
    }

    // A picture, or a frame of one, past 320 on either side is none; so are
    // frames of more than 500,000 pixels in all.
    void bounds_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("shown");
        QTest::newRow("at the bound") << QSize(320, 320) << QSize(320, 320) << 1 << true;
        QTest::newRow("wider than it") << QSize(321, 20) << QSize(20, 20) << 1 << false;
        QTest::newRow("taller than it") << QSize(20, 321) << QSize(20, 20) << 1 << false;
        QTest::newRow("a frame wider than it") << QSize(77, 22) << QSize(321, 10) << 1 << false;
        QTest::newRow("a frame taller than it") << QSize(77, 22) << QSize(10, 321) << 1 << false;
        // 77 x 22 is 1,694 pixels a frame: 295 frames are 499,730, 296 are 501,424.
        QTest::newRow("frames up to the pixels' bound")
            << QSize(77, 22) << QSize(77, 22) << 295 << true;
        QTest::newRow("a frame past it") << QSize(77, 22) << QSize(77, 22) << 296 << false;
        QTest::newRow("frames up to their bound") << QSize(1, 1) << QSize(1, 1) << 300 << true;
        QTest::newRow("a frame past their bound") << QSize(1, 1) << QSize(1, 1) << 301 << false;
    }
    void bounds() {
        QFETCH(QSize, screen);
        QFETCH(QSize, frame);
        QFETCH(int, frames);
        QFETCH(bool, shown);
        QCOMPARE(decodeBoundedPicture(gifOfOneColour(screen, frame, frames, 100)).has_value(),
                 shown);
    }

    // A frame of less than 20 ms is shown 100 ms, as browsers show it.
    void frameTimes_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("shownMs");
        QTest::newRow("none given") << 0 << 100;
        QTest::newRow("10 ms") << 10 << 100;
        QTest::newRow("just under 20 ms") << 19 << 100; // GIF keeps hundredths: 10 ms
        QTest::newRow("20 ms") << 20 << 20;
        QTest::newRow("half a second") << 500 << 500;
    }
    // A code can be the next free one only after a code it grows from: right
    // after a clear there is none, and the picture is none.
    void theNextFreeCodeNeedsAPreviousOne_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("after a colour") << QList<int>{4, 0, 6, 5} << true;
        QTest::newRow("right after a clear") << QList<int>{4, 6, 5} << false;
        QTest::newRow("right after a second clear") << QList<int>{4, 0, 4, 6, 5} << false;
    }
    void theNextFreeCodeNeedsAPreviousOne() {
        QFETCH(QList<int>, codes);
        QFETCH(bool, shown);
        QCOMPARE(decodeBoundedPicture(test::gifOfCodes(QSize(3, 1), codes)).has_value(), shown);
    }

    // What a playing picture costs a second counts a short frame at the time
    // it is shown: four frames of 320 x 320 are 1 Mpx/s at 100 ms, 5 at 20.
    void theRateCountsFramesAsShown_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("10 ms, shown 100") << 10 << true;
        QTest::newRow("20 ms") << 20 << false;
        QTest::newRow("100 ms") << 100 << true;
    }
    void theRateCountsFramesAsShown() {
        QFETCH(int, delayMs);
        QFETCH(bool, shown);
        QCOMPARE(
            decodeBoundedPicture(gifOfOneColour({320, 320}, {320, 320}, 4, delayMs)).has_value(),
            shown);
    }

    void frameTimes() {
        QFETCH(int, delayMs);
        QFETCH(int, shownMs);
        const std::optional<DecodedPicture> picture =
            decodeBoundedPicture(gifOfOneColour({77, 22}, {77, 22}, 2, delayMs));
        QVERIFY(picture);
        QCOMPARE(picture->delaysMs, (QList<int>{shownMs, shownMs}));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);
    TestBoundedPicture tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_bounded_picture.moc"
