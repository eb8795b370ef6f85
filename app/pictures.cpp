/*
 * Draws the program's pictures at run time with QPainter: one skate outline at different sizes and
 * places over a gradient or a white background, plus two 20×20 tool-bar icons. drawSkate turns
 * fractions of its box into pixels, so each caller only chooses the box and the colours.
 * gradientPicture gives the vertical background that SplashPicture and AboutPicture paint over.
 * Each function makes and returns its own pixmap, and no state is shared between calls.
 */
#include "app/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A roller skate in profile: boot, plate and four wheels, in a box of the given rectangle.
void drawSkate(QPainter& p, const QRectF& box, const QColor& boot, const QColor& wheels) {
    // Every point below is a fraction of the box, so the outline scales with it: in a 400×400 box,
    // at(0.5, 0.5) lies 200 px right and 200 px down from the top left. Every caller here passes a
    // square box, so the skate is never stretched.
    const qreal w = box.width();
    const qreal h = box.height();
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * w, box.top() + y * h); };
    QPainterPath shoe;
    shoe.moveTo(at(0.18, 0.05));
    shoe.lineTo(at(0.42, 0.05));
    shoe.lineTo(at(0.46, 0.38));
    shoe.cubicTo(at(0.62, 0.42), at(0.88, 0.48), at(0.92, 0.62));
    shoe.lineTo(at(0.92, 0.70));
    shoe.lineTo(at(0.10, 0.70));
    shoe.cubicTo(at(0.08, 0.50), at(0.16, 0.30), at(0.18, 0.05));
    // The outline pen is a darker boot colour, and its width is 1.2% of the box, so it thickens as
    // the picture grows.
    p.setPen(QPen(boot.darker(160), w * 0.012));
    p.setBrush(boot);
    p.drawPath(shoe);
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(at(0.12, 0.70), at(0.90, 0.76)), w * 0.01, w * 0.01);
    p.setBrush(wheels);
    // The wheel radius is 7.5% of the width. The centres at 0.20 and 0.36 are 0.16 apart, which is
    // more than two radii (0.15), so neighbouring wheels do not touch.
    const qreal r = w * 0.075;
    for (qreal x : {0.20, 0.36, 0.66, 0.82}) {
        p.drawEllipse(at(x, 0.86), r, r);
    }
}

// The gradient fills the whole pixmap, so none of the new pixmap's uninitialised content shows.
QPixmap gradientPicture(const QSize& size, const QColor& top, const QColor& bottom) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), g);
    return pixmap;
}

}  // namespace

QPixmap SplashPicture(const QSize& size) {
    QPixmap pixmap = gradientPicture(size, QColor(24, 64, 140), QColor(120, 170, 230));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The skate takes 80% of the shorter side and is centred. For a 600×400 splash, side is 320
    // and the box starts at (140, 40).
    const qreal side = qMin(size.width(), size.height()) * 0.8;
    drawSkate(p, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side),
              QColor(245, 245, 245), QColor(230, 60, 50));
    return pixmap;
}

QPixmap AboutPicture(const QSize& size) {
    QPixmap pixmap = gradientPicture(size, QColor(255, 255, 255), QColor(205, 222, 245));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The skate sits in the lower right corner, inset by 5% of the width and 6% of the height. For
    // 500×300, side is 126 and the box starts at (349, 156).
    const qreal side = size.height() * 0.42;
    drawSkate(p,
              QRectF(size.width() - side - size.width() * 0.05, size.height() - side - size.height() * 0.06,
                     side, side),
              QColor(24, 64, 140), QColor(230, 60, 50));
    return pixmap;
}

QPixmap LogoPicture(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 12% opacity, with boot and wheels in one colour, the skate is a faint single silhouette.
    // It is placed 5% of the height below the centre.
    p.setOpacity(0.12);
    const qreal side = qMin(size.width(), size.height()) * 0.6;
    drawSkate(
        p, QRectF((size.width() - side) / 2, (size.height() - side) / 2 + size.height() * 0.05, side, side),
        QColor(24, 64, 140), QColor(24, 64, 140));
    return pixmap;
}

namespace {
// The transparent canvas lets the tool bar show around the drawn shapes.
QPixmap iconCanvas() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    return pixmap;
}
}  // namespace

QIcon PrintIcon() {
    QPixmap pixmap = iconCanvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    // The half-pixel offsets put the 1-px antialiased strokes on pixel centres, so they stay
    // sharp.
    p.drawRect(QRectF(5.5, 1.5, 9, 6));  // paper going in
    p.setBrush(QColor(150, 150, 155));
    p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12.5, 9, 6));  // printed sheet
    p.drawLine(QPointF(7, 15), QPointF(13, 15));
    p.drawLine(QPointF(7, 17), QPointF(12, 17));
    return QIcon(pixmap);
}

// The second sheet is drawn last with a white brush, so it covers the lower right of the first.
// Its corner (7.5, 6.5) plus 10×11 ends at 17.5, inside the 20-px canvas.
QIcon CopyIcon() {
    QPixmap pixmap = iconCanvas();
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    for (const QPointF& corner : {QPointF(2.5, 2.5), QPointF(7.5, 6.5)}) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(corner, QSizeF(10, 11)));
        for (int line = 0; line < 3; ++line) {
            const qreal y = corner.y() + 3 + line * 2.5;
            p.drawLine(QPointF(corner.x() + 2, y), QPointF(corner.x() + 8, y));
        }
    }
    return QIcon(pixmap);
}
