#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <chrono>
#include <functional>
#include <optional>

namespace lanque {

// The largest status picture shown, and the largest of any of its frames; a
// larger one is not decoded at all. A QQ status picture is 77 x 22.
inline constexpr QSize PictureSizeLimit(320, 320);
// All frames of a picture together: room for a few hundred frames of a
// status picture, decoded in a few milliseconds.
inline constexpr qint64 PicturePixelLimit = 500'000;
// Frames of one picture: each costs a few hundred bytes of its own, however
// few its pixels, and a status picture has a handful.
inline constexpr int PictureFrameLimit = 300;
// More scans than any encoder writes for a progressive JPEG (libjpeg's own
// script has 10): each is a pass over the whole picture.
inline constexpr int JpegScanLimit = 64;
// What a playing picture may decode a second, frame after frame: a small
// part of one core.
inline constexpr qint64 PicturePixelsPerSecondLimit = 2'000'000;
// A frame shown for less than this is shown this long, as browsers do.
inline constexpr int ShortestFrameMs = 20;
inline constexpr int ShortFrameShownMs = 100;

// A status picture's frames, decoded, and how long each is shown.
struct DecodedPicture {
    QList<QImage> frames;
    QList<int> delaysMs;
    int loops = -1; // -1 for ever, as a GIF without a loop count when it has frames
};

// `data` as a PNG, JPEG or GIF picture, or nothing when it is none, does not
// decode, or is past a limit. Its headers, a GIF's every frame header and
// the pixels its codes come to, and a JPEG's scans, are read before anything
// is decoded, so a picture that claims a huge size, a frame larger than
// itself, codes that make more pixels than their frame has, or scans without
// end cost nothing.
std::optional<DecodedPicture> decodeBoundedPicture(const QByteArray &data);

// How long a status picture may take to decode before it is given up.
inline constexpr std::chrono::milliseconds PictureDecodeBudget = std::chrono::seconds(1);

// Decodes `data` as decodeBoundedPicture does, on a thread of the pool, off
// the window's; `done` gets the result on the window's thread, unless
// `context` has gone by then.
void decodeBoundedPictureApart(QByteArray data, QObject *context,
                               std::function<void(std::optional<DecodedPicture>)> done);

} // namespace lanque
