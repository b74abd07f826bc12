#include "widgets/BoundedPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <array>

namespace lanque {

namespace {

struct GifFrames {
    qint64 pixels = 0;  // of all frames, as their headers give them
    qint64 shownMs = 0; // one loop, each frame as long as it will be shown
    int count = 0;
};

int shownFor(int delayMs) {
    return delayMs < ShortestFrameMs ? ShortFrameShownMs : delayMs;
}

// Whether a GIF frame's LZW codes, from `at` (its smallest code size), come to
// no more than `pixels` pixels: the codes are read, their strings' lengths
// counted, and nothing is decoded.
bool codesFitFrame(const QByteArray &data, qsizetype at, qint64 pixels) {
    const int minimum = quint8(data.at(at++));
    if (minimum < 1 || minimum > 11)
        return false;
    const int clear = 1 << minimum;
    const int end = clear + 1;
    std::array<quint16, 4096> length{}; // of each code's string
    int next = clear + 2;
    int width = minimum + 1;
    int previous = -1;
    qint64 made = 0;
    quint32 bits = 0;
    int held = 0;
    // The codes run through the data sub-blocks, each led by its length.
    while (at < data.size() && quint8(data.at(at)) != 0) {
        const qsizetype blockEnd = at + 1 + quint8(data.at(at));
        for (++at; at < blockEnd && at < data.size(); ++at) {
            bits |= quint32(quint8(data.at(at))) << held;
            held += 8;
            while (held >= width) {
                const int code = int(bits & ((1u << width) - 1));
                bits >>= width;
                held -= width;
                if (code == clear) {
                    next = clear + 2;
                    width = minimum + 1;
                    previous = -1;
                    continue;
                }
                if (code == end)
                    return made <= pixels;
                if (code > next || (code == next && previous < 0))
                    return false;
                const int string = code < clear  ? 1
                                   : code < next ? length[std::size_t(code)]
                                                 : length[std::size_t(previous)] + 1;
                made += string;
                if (made > pixels)
                    return false;
                if (previous >= 0 && next < 4096) {
                    const int grown = (previous < clear ? 1 : length[std::size_t(previous)]) + 1;
                    length[std::size_t(next++)] = quint16(std::min(grown, 4096));
                    if (next == (1 << width) && width < 12)
                        ++width;
                }
                if (code < clear)
                    length[std::size_t(code)] = 1;
                previous = code;
            }
        }
    }
    return made <= pixels;
}

// How many scans a JPEG has, counted up to one past the limit.
int jpegScans(const QByteArray &data) {
    const auto byte = [&data](qsizetype at) { return quint8(data.at(at)); };
    int scans = 0;
    qsizetype at = 2; // past the start of image
    while (at + 4 <= data.size() && scans <= JpegScanLimit) {
        if (byte(at) != 0xff)
            return scans;
        const quint8 marker = byte(at + 1);
        if (marker == 0xd9) // the end of image
            return scans;
        const qsizetype segment = qsizetype(byte(at + 2)) << 8 | byte(at + 3);
        at += 2 + segment;
        if (marker != 0xda)
            continue;
        ++scans;
        // The scan's coded data runs to the next marker that is neither a
        // stuffed byte nor a restart.
        while (at + 1 < data.size() && !(byte(at) == 0xff && byte(at + 1) != 0 &&
                                         (byte(at + 1) < 0xd0 || byte(at + 1) > 0xd7)))
            ++at;
    }
    return scans;
}

// Walks a GIF's blocks, reading every frame's header, not its pixels; nothing
// when it is no whole GIF or a frame is past the size limit.
std::optional<GifFrames> walkGif(const QByteArray &data) {
    const auto byte = [&data](qsizetype at) { return quint8(data.at(at)); };
    const auto word = [&byte](qsizetype at) { return int(byte(at)) | int(byte(at + 1)) << 8; };
    if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return std::nullopt;
    qsizetype at = 13;
    if (byte(10) & 0x80)
        at += 3 * (2 << (byte(10) & 7));
    // Data sub-blocks, each led by its length, up to an empty one.
    const auto skipSubBlocks = [&] {
        while (at < data.size() && byte(at) != 0)
            at += 1 + byte(at);
        ++at;
        return at <= data.size();
    };
    GifFrames frames;
    int delayMs = 0;
    while (at < data.size()) {
        switch (byte(at)) {
        case 0x21: // an extension; a graphic control one gives the next frame's delay
            if (at + 2 > data.size())
                return std::nullopt;
            if (byte(at + 1) == 0xf9 && at + 6 <= data.size())
                delayMs = word(at + 4) * 10;
            at += 2;
            if (!skipSubBlocks())
                return std::nullopt;
            break;
        case 0x2c: { // a frame
            if (at + 10 > data.size())
                return std::nullopt;
            const int width = word(at + 5);
            const int height = word(at + 7);
            if (width > PictureSizeLimit.width() || height > PictureSizeLimit.height())
                return std::nullopt;
            const quint8 flags = byte(at + 9);
            at += 10;
            if (flags & 0x80)
                at += 3 * (2 << (flags & 7));
            if (at >= data.size() || !codesFitFrame(data, at, qint64(width) * height))
                return std::nullopt;
            ++at; // the smallest code size
            if (at > data.size() || !skipSubBlocks())
                return std::nullopt;
            frames.pixels += qint64(width) * height;
            frames.shownMs += shownFor(delayMs);
            ++frames.count;
            delayMs = 0;
            break;
        }
        case 0x3b: // the end
            return frames;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DecodedPicture> decodeBoundedPicture(const QByteArray &data) {
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    const QByteArray format = reader.format();
    if (format != "gif" && format != "png" && format != "jpeg")
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > PictureSizeLimit.width() ||
        size.height() > PictureSizeLimit.height())
        return std::nullopt;
    if (format == "gif") {
        const std::optional<GifFrames> frames = walkGif(data);
        if (!frames || frames->count == 0 || frames->count > PictureFrameLimit ||
            frames->pixels > PicturePixelLimit ||
            // Every frame on the picture is as large as the picture, once drawn.
            qint64(frames->count) * size.width() * size.height() > PicturePixelLimit)
            return std::nullopt;
        if (frames->count > 1 &&
            frames->pixels * 1000 > PicturePixelsPerSecondLimit * frames->shownMs)
            return std::nullopt;
    }
    if (format == "jpeg" && jpegScans(data) > JpegScanLimit)
        return std::nullopt;
    DecodedPicture picture;
    picture.loops = reader.loopCount();
    QImage frame;
    while (reader.read(&frame)) {
        picture.frames.append(frame);
        picture.delaysMs.append(shownFor(reader.nextImageDelay()));
    }
    if (picture.frames.isEmpty())
        return std::nullopt;
    return picture;
}

void decodeBoundedPictureApart(QByteArray data, QObject *context,
                               std::function<void(std::optional<DecodedPicture>)> done) {
    QPointer<QObject> asker = context;
    QThreadPool::globalInstance()->start([data = std::move(data), asker, done = std::move(done)] {
        std::optional<DecodedPicture> decoded = decodeBoundedPicture(data);
        // Back through the application, which outlives the pool's threads:
        // the asker may be gone by the time the picture is.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [asker, done, decoded = std::move(decoded)] {
                if (asker)
                    done(decoded);
            },
            Qt::QueuedConnection);
    });
}

} // namespace lanque
