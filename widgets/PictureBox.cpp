/*
 * Keeps one drawn pixmap for painting and draws it again when the screen's pixel ratio changes.
 */
#include "widgets/PictureBox.h"

#include <QPainter>
#include <utility>

namespace lanque {

PictureBox::PictureBox(Draw draw, QWidget *parent)
    : QWidget(parent)
    , m_draw(std::move(draw)) {}

QPixmap PictureBox::picture() {
    const qreal ratio = devicePixelRatioF();
    // The drawn pixmap must carry the ratio asked for, or at a ratio of 2 every paint would draw
    // it again.
    if (m_picture.isNull() || !qFuzzyCompare(m_picture.devicePixelRatio(), ratio))
        m_picture = m_draw(ratio);
    return m_picture;
}

void PictureBox::paintEvent(QPaintEvent *) {
    QPainter(this).drawPixmap(0, 0, picture());
}

} // namespace lanque
