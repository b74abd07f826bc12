#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace lanque::test {

// The area covered by pixels of exactly `colour` in `shown`; empty when none is.
inline QRect areaOf(const QImage &shown, const QColor &colour) {
    QRect area;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixelColor(x, y) == colour)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The area covered by pixels of exactly `colour` in what `widget` shows.
inline QRect areaOf(QWidget *widget, const QColor &colour) {
    return areaOf(widget->grab().toImage(), colour);
}

} // namespace lanque::test
