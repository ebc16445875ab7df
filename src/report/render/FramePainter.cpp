/*
 * Paints an object's background with fill() and its selected frame sides with outline(). Each side
 * is drawn through side() with its own colour, width and double-line setting.
 */
#include "report/render/FramePainter.h"

#include <QPainter>

namespace report::framepainter
{

void fill(QPainter &painter, const QRectF &rect, const style::Frame &frame)
{
    // An invalid or fully transparent fill colour skips painting entirely.
    if (frame.fill.isValid() && frame.fill.alpha() > 0)
        painter.fillRect(rect, frame.fill);
}

static void side(QPainter &painter, const QLineF &line, const style::FrameLine &spec, QPointF inward)
{
    // An invalid colour or a width of zero or less turns the side off, even when its bit is set.
    if (!spec.color.isValid() || spec.width <= 0)
        return;
    if (spec.doubleLine) {
        // Two thin lines, the second one width*2 inside the first.
        QPen p = style::pen(spec);
        painter.setPen(p);
        painter.drawLine(line);
        // inward is a unit vector into the box, so a 1 px top line gets its twin 2 px lower.
        painter.drawLine(line.translated(inward * spec.width * 2));
        return;
    }
    painter.setPen(style::pen(spec));
    painter.drawLine(line);
}

void outline(QPainter &painter, const QRectF &rect, const style::Frame &frame)
{
    // sides is a bit mask (1 left, 2 right, 4 top, 8 bottom); 0 draws nothing and skips the save.
    if (frame.sides == 0)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QPointF tl = rect.topLeft(), tr = rect.topRight(), bl = rect.bottomLeft(), br = rect.bottomRight();
    if (frame.sides & 4)
        side(painter, QLineF(tl, tr), frame.top, QPointF(0, 1));
    if (frame.sides & 8)
        side(painter, QLineF(bl, br), frame.bottom, QPointF(0, -1));
    if (frame.sides & 1)
        side(painter, QLineF(tl, bl), frame.left, QPointF(1, 0));
    if (frame.sides & 2)
        side(painter, QLineF(tr, br), frame.right, QPointF(-1, 0));
    painter.restore();
}

} // namespace report::framepainter
