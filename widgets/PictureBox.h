#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace lanque {

// Shows a picture drawn for the screen it is on, at its own size from the top
// left corner: never scaled, cut off by the box. It is drawn when first
// needed, so pictures in panels that are never opened cost nothing.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    using Draw = std::function<QPixmap(qreal devicePixelRatio)>;

    PictureBox(Draw draw, QWidget *parent);

    // The picture as it is shown now.
    QPixmap picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Draw m_draw;
    QPixmap m_picture;
};

} // namespace lanque
