#pragma once

#include <QByteArray>
#include <QSize>
#include <memory>

class QMovie;

namespace lanque {

// The largest status picture shown; a larger one is not decoded at all.
inline constexpr QSize PictureSizeLimit(2000, 2000);

// `data` as a picture that plays its frames (a still picture has one), or
// null when it is no picture, does not decode, or is larger than the limit.
// Only the header is read before the size is known, so a picture that
// claims a huge size costs nothing.
std::unique_ptr<QMovie> decodeBoundedPicture(const QByteArray &data);

} // namespace lanque
