#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace lanque::pictures {

// Every picture is drawn in code, so it is sharp at any device pixel ratio.
// Sizes are in device-independent pixels.

QPixmap banner(qreal devicePixelRatio);       // 436 × 123
QPixmap msnIcon(qreal devicePixelRatio);      // 20 × 20
QPixmap offlineBadge(qreal devicePixelRatio); // 77 × 18, grey, 给我留言
QPixmap onlineBadge(qreal devicePixelRatio);  // 77 × 19, coloured, 和我联系
QPixmap windowIcon(int pixels);               // square, any size; 32 is the window's
inline constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QIcon windowIcon();
QCursor pointingCursor(); // 32 × 32 monochrome, hot spot (5, 0)

} // namespace lanque::pictures
