/*
 * Paints the program's banner, badges, icons and hand cursor with QPainter at run time, reading no
 * image file. Pictures that take a device pixel ratio begin with canvas(), so the code that
 * follows works in logical pixels whatever the screen. One magpie outline serves both the banner
 * and the window icon, and one routine paints both badges, its colours chosen by a flag. No
 * picture is kept: each call paints anew and returns its result by value. Like any use of QPixmap,
 * these calls need a QGuiApplication to exist.
 */
#include "resources/Pictures.h"

#include "panels/WindowTexts.h"

#include "resources/Fonts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace lanque::pictures {

namespace {

// The pixmap holds size × dpr physical pixels but is painted in logical ones: 20 × 20 at a ratio
// of 2 stores 40 × 40, and a painter on it still sees 20 × 20.
QPixmap canvas(QSize size, qreal dpr) {
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted with soft
    // edges over it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A blue magpie in flight, its long tail trailing to the left; drawn in a
// 100 × 60 box.
QPainterPath magpie() {
    // The outline runs from the forehead back over the crown and wing to the tail's tip at (0,
    // 58), then along the belly to the beak. Each curve starts where the last one ended, so moving
    // an end point bends two curves. banner() places the eye and the red beak by these
    // coordinates, so they must move along with the head.
    QPainterPath bird;
    bird.moveTo(96, 18);
    bird.cubicTo(90, 10, 78, 10, 72, 18); // crown
    bird.cubicTo(60, 14, 46, 4, 34, 2);   // upper wing
    bird.cubicTo(44, 14, 52, 22, 60, 28);
    bird.cubicTo(40, 34, 18, 44, 0, 58); // tail
    bird.cubicTo(24, 50, 48, 42, 66, 36);
    bird.cubicTo(78, 36, 88, 30, 92, 24);
    bird.lineTo(100, 22); // beak
    bird.closeSubpath();
    return bird;
}

void drawMessengerFace(QPainter &p, const QRectF &box, const QColor &light, const QColor &dark) {
    // The light centre sits a fifth of the box up and to the left, which makes the disc look like
    // a ball lit from there.
    QRadialGradient shade(box.center() - QPointF(box.width() / 5, box.height() / 5), box.width());
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(130), 0.8));
    p.setBrush(shade);
    p.drawEllipse(box);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal eye = box.width() / 7;
    p.drawEllipse(QPointF(box.left() + box.width() * 0.35, box.top() + box.height() * 0.42), eye,
                  eye * 1.2);
    p.drawEllipse(QPointF(box.left() + box.width() * 0.65, box.top() + box.height() * 0.42), eye,
                  eye * 1.2);
    p.setPen(QPen(Qt::white, box.width() / 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from 200° through
    // the bottom at 270° to 340°, which is a smile.
    p.drawArc(QRectF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.45,
                     box.width() * 0.4, box.height() * 0.3),
              200 * 16, 140 * 16);
}

QPixmap badge(QSize size, qreal dpr, const QString &words, bool online) {
    QPixmap pixmap = canvas(size, dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays crisp at a
    // ratio of 1 and is not cut off at the edge.
    const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, online ? QColor(0xff, 0xf4, 0xd6) : QColor(0xf2, 0xf2, 0xf2));
    fill.setColorAt(1, online ? QColor(0xff, 0xd8, 0x7a) : QColor(0xd6, 0xd6, 0xd6));
    p.setPen(online ? QColor(0xd9, 0x8c, 0x00) : QColor(0x9a, 0x9a, 0x9a));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 3, 3);

    // The face is a square with a margin of 2 above and below. At a height of 18 it is 14 wide,
    // and the words get the 58 pixels from x = 18 to 76 of a 77-pixel badge.
    const qreal face = size.height() - 4;
    const QRectF faceBox(2, 2, face, face);
    if (online)
        drawMessengerFace(p, faceBox, QColor(0x7c, 0xd3, 0xff), QColor(0x00, 0x6c, 0xd0));
    else
        drawMessengerFace(p, faceBox, QColor(0xd0, 0xd0, 0xd0), QColor(0x80, 0x80, 0x80));

    QFont font = fonts::song(9);
    // The pixel size replaces the 9 points, so the words fit the fixed badge whatever the screen's
    // DPI.
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(online ? QColor(0xb0, 0x30, 0x00) : QColor(0x60, 0x60, 0x60));
    p.drawText(QRectF(face + 4, 0, size.width() - face - 5, size.height()), Qt::AlignCenter, words);
    return pixmap;
}

} // namespace

QPixmap banner(qreal dpr) {
    const QSize size(436, 123);
    QPixmap pixmap = canvas(size, dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x0b, 0x3d, 0x91));
    sky.setColorAt(0.65, QColor(0x2f, 0x7f, 0xd8));
    sky.setColorAt(1, QColor(0x9c, 0xcb, 0xf5));
    p.fillRect(QRect(QPoint(0, 0), size), sky);

    // Soft light bands behind the title.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // The alpha grows from 18 to 36 in steps of 6, and the bands overlap, so the light gathers
        // towards the right.
        p.setBrush(QColor(255, 255, 255, 18 + i * 6));
        p.drawEllipse(QRectF(-60 + i * 70, 52 - i * 6, 260, 90));
    }

    p.save();
    // The bird's 100 × 60 box becomes 72 × 43.2 with its corner at (236, 4). Plumage, eye and beak
    // are all given in the bird's own coordinates, so they must be painted before restore().
    p.translate(236, 4);
    p.scale(0.72, 0.72);
    QLinearGradient plumage(0, 0, 100, 60);
    plumage.setColorAt(0, QColor(0x8f, 0xd6, 0xff));
    plumage.setColorAt(1, QColor(0x12, 0x5c, 0xc4));
    p.setBrush(plumage);
    p.setPen(QPen(QColor(0x06, 0x26, 0x5e), 1.2));
    p.drawPath(magpie());
    p.setBrush(QColor(0x06, 0x26, 0x5e));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(84, 17), 2.2, 2.2);
    p.setBrush(QColor(0xe2, 0x3b, 0x2e));
    p.drawPolygon(QPolygonF({QPointF(92, 21), QPointF(100, 22), QPointF(92, 25)}));
    p.restore();
    return pixmap;
}

QPixmap msnIcon(qreal dpr) {
    QPixmap pixmap = canvas(QSize(20, 20), dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Two figures side by side, the messenger's sign of a contact.
    const auto figure = [&p](qreal x, const QColor &colour) {
        p.setPen(QPen(colour.darker(150), 0.8));
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, 6), 3.2, 3.2);
        QPainterPath body;
        body.moveTo(x - 5.5, 18);
        body.cubicTo(x - 5.5, 11, x + 5.5, 11, x + 5.5, 18);
        body.closeSubpath();
        p.drawPath(body);
    };
    // The right figure comes first so that the left one covers it where the bodies overlap,
    // between x = 8 and 12.5.
    figure(13.5, QColor(0x3c, 0xb8, 0x4a));
    figure(7, QColor(0x2a, 0x86, 0xe0));
    return pixmap;
}

QPixmap offlineBadge(qreal dpr) {
    return badge(QSize(77, 18), dpr, texts::OfflineBadgeName, false);
}

QPixmap onlineBadge(qreal dpr) {
    return badge(QSize(77, 19), dpr, texts::OnlineBadgeName, true);
}

QPixmap windowIcon(int pixels) {
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 32-unit grid; 48 pixels give a scale of 1.5. The divisor
    // is a floating-point number because an integer division would make 16 / 32 zero.
    p.scale(pixels / 32.0, pixels / 32.0);
    QLinearGradient round(0, 0, 0, 32);
    round.setColorAt(0, QColor(0x3f, 0x9b, 0xf0));
    round.setColorAt(1, QColor(0x0b, 0x3d, 0x91));
    p.setPen(Qt::NoPen);
    p.setBrush(round);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    p.translate(2, 7);
    // The magpie's box shrinks to 28 × 18 units, from (2, 7) to (30, 25), inside the rounded
    // square.
    p.scale(0.28, 0.3);
    p.setBrush(QColor(0xe8, 0xf5, 0xff));
    p.drawPath(magpie());
    return pixmap;
}

QIcon windowIcon() {
    QIcon icon;
    // The sizes a title bar and a task bar ask for; the launcher's come from
    // the installed icon theme.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(windowIcon(size));
    return icon;
}

QCursor pointingCursor() {
    // A pointing hand whose fingertip is the hot spot.
    const QPolygon hand({{5, 0},   {7, 0},   {8, 2},   {8, 9},   {10, 8},  {12, 9},
                         {13, 10}, {15, 9},  {17, 10}, {18, 11}, {20, 11}, {21, 13},
                         {21, 19}, {19, 24}, {18, 27}, {8, 27},  {7, 24},  {2, 17},
                         {1, 15},  {2, 13},  {4, 14},  {4, 2}});
    // A picture, not a bitmap and mask: Wayland shows only a cursor's picture.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(hand);
    // These strokes part the fingers, each starting at a knuckle on the outline.
    painter.drawLine(8, 9, 8, 15);
    painter.drawLine(13, 10, 13, 15);
    painter.drawLine(18, 11, 18, 15);
    // Painting ends before the cursor takes its copy of the picture.
    painter.end();
    return QCursor(picture, 5, 0);
}

} // namespace lanque::pictures
