#include "platform/BoundedPicture.h"

#include <QBuffer>
#include <QImageReader>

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
        if (!frames || frames->count == 0 || frames->pixels > PicturePixelLimit ||
            // Every frame on the picture is as large as the picture, once drawn.
            qint64(frames->count) * size.width() * size.height() > PicturePixelLimit)
            return std::nullopt;
        if (frames->count > 1 &&
            frames->pixels * 1000 > PicturePixelsPerSecondLimit * frames->shownMs)
            return std::nullopt;
    }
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

} // namespace lanque
