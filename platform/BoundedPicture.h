#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <optional>

namespace lanque {

// The largest status picture shown, and the largest of any of its frames; a
// larger one is not decoded at all.
inline constexpr QSize PictureSizeLimit(2000, 2000);
// All frames of a picture together: decoding them takes the window a few
// milliseconds at most.
inline constexpr qint64 PicturePixelLimit = 4'000'000;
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
// decode, or is past a limit. Its headers, and a GIF's every frame header,
// are read before anything is decoded, so a picture that claims a huge size
// or a frame larger than itself costs nothing.
std::optional<DecodedPicture> decodeBoundedPicture(const QByteArray &data);

} // namespace lanque
