/*
 * Paints the ribbon's command pictures with QPainter on a fixed 35-unit design grid, so each
 * picture scales to any pixel size. pixmap makes a transparent pixmap that knows its device pixel
 * ratio and scales the painter from the grid to the requested size. It then hands the painter to
 * drawIcon, which picks a shape helper from the anonymous namespace according to the Kind. The
 * helpers share the four palette colours and the pen helper, and each sets its own pen and brush
 * before drawing, because the previous helper may have left others. icon bundles a 1x and a 2x
 * pixmap of one logical size.
 */
#include "app/RibbonIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kBlue(0x2B, 0x57, 0x9A);
const QColor kLight(0xDD, 0xE8, 0xF6);
const QColor kGreen(0x10, 0xAC, 0x84);
const QColor kRed(0xEA, 0x20, 0x27);

// All drawing happens on a 35 x 35 design grid; the painter is scaled to the real size.
void pen(QPainter &p, const QColor &c, qreal w = 2.0)
{
    // Round caps and joins keep short strokes and corners soft at small sizes; the default width
    // is 2 grid units.
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A price tag pointing left with its hole: the shape of a label.
QPainterPath tagPath(const QRectF &r)
{
    QPainterPath path;
    // The point takes half the height, so its slanted edges run at 45 degrees: a 17-unit tall tag
    // has an 8.5-unit tip.
    const qreal tip = r.height() / 2;
    path.moveTo(r.left(), r.center().y());
    path.lineTo(r.left() + tip, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left() + tip, r.bottom());
    path.closeSubpath();
    return path;
}

void drawTag(QPainter &p, const QRectF &r)
{
    pen(p, kBlue);
    p.setBrush(kLight);
    p.drawPath(tagPath(r));
    p.setBrush(Qt::white);
    // The hole sits 1.5 units right of where the slanted edges meet the top and bottom, centred
    // vertically.
    p.drawEllipse(QPointF(r.left() + r.height() / 2 + 1.5, r.center().y()), 2.2, 2.2);
    // two text lines on the tag
    pen(p, kBlue, 1.6);
    // The text lines start 6 units past the tip so they clear the hole; the lower one stops 3
    // units shorter than the upper.
    const qreal x0 = r.left() + r.height() / 2 + 6;
    p.drawLine(QPointF(x0, r.center().y() - 3), QPointF(r.right() - 3, r.center().y() - 3));
    p.drawLine(QPointF(x0, r.center().y() + 3), QPointF(r.right() - 6, r.center().y() + 3));
}

void drawBadge(QPainter &p, const QPointF &c, const QColor &fill, char sign)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(fill);
    // A disc of radius 7 with a white rim; any sign other than '+' or 'x' leaves it blank.
    p.drawEllipse(c, 7, 7);
    pen(p, Qt::white, 2.2);
    if (sign == '+' || sign == 'x') {
        const qreal d = 3.6;
        if (sign == '+') {
            p.drawLine(QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - d), QPointF(c.x(), c.y() + d));
        } else {
            // Each diagonal reaches 0.8 of d on both axes, about 4.1 units from the centre, close
            // to the plus's 3.6.
            p.drawLine(QPointF(c.x() - d * 0.8, c.y() - d * 0.8), QPointF(c.x() + d * 0.8, c.y() + d * 0.8));
            p.drawLine(QPointF(c.x() + d * 0.8, c.y() - d * 0.8), QPointF(c.x() - d * 0.8, c.y() + d * 0.8));
        }
    }
}

void drawArrowDown(QPainter &p, const QPointF &top, qreal length, const QColor &c)
{
    pen(p, c, 2.6);
    const QPointF bottom(top.x(), top.y() + length);
    p.drawLine(top, bottom);
    // The head is two 5-unit strokes going back up at 45 degrees from the tip.
    p.drawLine(bottom, QPointF(bottom.x() - 5, bottom.y() - 5));
    p.drawLine(bottom, QPointF(bottom.x() + 5, bottom.y() - 5));
}

void drawFolder(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top());
    // The tab runs along the top for 35% of the width, then slopes down 4 units by 45% of the
    // width to the body's top edge.
    path.lineTo(r.left() + r.width() * 0.35, r.top());
    path.lineTo(r.left() + r.width() * 0.45, r.top() + 4);
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    pen(p, kBlue);
    p.setBrush(kLight);
    p.drawPath(path);
}

void drawPrinter(QPainter &p)
{
    pen(p, kBlue);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 4, 15, 10));                       // paper in
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(4, 12, 27, 13), 2.5, 2.5);      // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 20, 15, 11));                      // paper out
    pen(p, kBlue, 1.4);
    p.drawLine(QPointF(13, 24), QPointF(22, 24));
    p.drawLine(QPointF(13, 27.5), QPointF(20, 27.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(27, 16), 1.6, 1.6);
}

void drawMagnifier(QPainter &p, const QPointF &c, qreal radius, const QColor &lens)
{
    pen(p, kBlue, 2.4);
    p.setBrush(lens);
    p.drawEllipse(c, radius, radius);
    pen(p, kBlue, 3.6);
    // 0.72 of the radius on each axis puts the handle's start on the rim at 45 degrees down-right;
    // it extends another 0.8 radius per axis.
    const qreal d = radius * 0.72;
    p.drawLine(QPointF(c.x() + d, c.y() + d), QPointF(c.x() + d + radius * 0.8, c.y() + d + radius * 0.8));
}

void drawPreview(QPainter &p)
{
    pen(p, kBlue);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 19, 25));
    pen(p, kBlue, 1.4);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(9, 9 + i * 4), QPointF(20, 9 + i * 4));
    // Alpha 220 makes the lens nearly opaque, so the page lines show only faintly through it.
    drawMagnifier(p, QPointF(21, 20), 6.5, QColor(255, 255, 255, 220));
}

void drawUpdate(QPainter &p)
{
    pen(p, kBlue, 3.0);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(6, 6, 23, 23);
    // Qt arc angles are in sixteenths of a degree; the arcs cover 30 to 180 and 210 to 360
    // degrees, leaving two 30-degree gaps where the arrow heads are drawn.
    p.drawArc(circle, 30 * 16, 150 * 16);
    p.drawArc(circle, 210 * 16, 150 * 16);
    // arrow heads at the end of each arc
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPolygonF head1({QPointF(3, 14), QPointF(10, 14), QPointF(6.5, 20)});
    QPolygonF head2({QPointF(32, 21), QPointF(25, 21), QPointF(28.5, 15)});
    p.drawPolygon(head1);
    p.drawPolygon(head2);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(17.5, 17.5), 3.2, 3.2);
}

void drawExit(QPainter &p)
{
    pen(p, kBlue);
    p.setBrush(kLight);
    p.drawRect(QRectF(6, 4, 15, 27));           // door frame
    p.setBrush(Qt::white);
    QPolygonF door({QPointF(6, 4), QPointF(15, 7), QPointF(15, 31), QPointF(6, 31)});
    p.drawPolygon(door);
    pen(p, kRed, 2.8);
    p.drawLine(QPointF(19, 17.5), QPointF(31, 17.5));
    p.drawLine(QPointF(31, 17.5), QPointF(26.5, 13));
    p.drawLine(QPointF(31, 17.5), QPointF(26.5, 22));
}

void drawIcon(QPainter &p, RibbonIcons::Kind kind)
{
    using K = RibbonIcons::Kind;
    // Every Kind has a case; a value outside the enum draws nothing and the pixmap stays
    // transparent.
    switch (kind) {
    case K::Print:
        drawPrinter(p);
        break;
    case K::Preview:
        drawPreview(p);
        break;
    case K::NewLabel:
        drawTag(p, QRectF(2, 7, 27, 17));
        drawBadge(p, QPointF(26, 26), kGreen, '+');
        break;
    case K::EditLabel:
        drawTag(p, QRectF(2, 5, 27, 17));
        // pencil
        p.save();
        p.translate(24, 24);
        p.rotate(45);
        pen(p, kBlue, 1.4);
        p.setBrush(QColor(0xF5, 0xB0, 0x41));
        p.drawRect(QRectF(-2.6, -11, 5.2, 15));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(-2.6, 4), QPointF(2.6, 4), QPointF(0, 8.5)}));
        p.restore();
        break;
    case K::DeleteLabel:
        drawTag(p, QRectF(2, 7, 27, 17));
        drawBadge(p, QPointF(26, 26), kRed, 'x');
        break;
    case K::DownloadLayout: {
        pen(p, kBlue);
        p.setBrush(kLight);
        QPainterPath cloud;
        cloud.addEllipse(QRectF(4, 10, 12, 11));
        cloud.addEllipse(QRectF(11, 5, 14, 14));
        cloud.addEllipse(QRectF(20, 10, 11, 11));
        cloud.addRect(QRectF(9.5, 14, 16, 7));
        // simplified merges the overlapping ellipses and rectangle into one outline, so the pen
        // strokes only the cloud's outer edge.
        p.drawPath(cloud.simplified());
        drawArrowDown(p, QPointF(17.5, 13), 17, kGreen);
        break;
    }
    case K::ImportLayout:
        drawFolder(p, QRectF(4, 13, 27, 18));
        drawArrowDown(p, QPointF(17.5, 2), 20, kGreen);
        break;
    case K::ExportLayout:
        drawFolder(p, QRectF(4, 13, 27, 18));
        pen(p, kBlue, 2.6);
        // The same arrow as ImportLayout's, but pointing up and out of the folder.
        p.drawLine(QPointF(17.5, 24), QPointF(17.5, 3));
        p.drawLine(QPointF(17.5, 3), QPointF(12.5, 8));
        p.drawLine(QPointF(17.5, 3), QPointF(22.5, 8));
        break;
    case K::UpdateSystem:
        drawUpdate(p);
        break;
    case K::Exit:
        drawExit(p);
        break;
    case K::Search:
        drawMagnifier(p, QPointF(15, 15), 8.5, kLight);
        break;
    }
}

}  // namespace

QPixmap RibbonIcons::pixmap(Kind kind, int size, qreal devicePixelRatio)
{
    // The backing store is size times the ratio in device pixels; setDevicePixelRatio keeps its
    // logical size at size, e.g. size 35 at ratio 2.0 gives 70x70 device pixels shown as 35x35.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // size/35 maps the design grid onto the logical size, with the device ratio applied on top;
    // size 70 draws every shape twice as large.
    p.scale(size / 35.0, size / 35.0);
    drawIcon(p, kind);
    return pm;
}

QIcon RibbonIcons::icon(Kind kind, int size)
{
    QIcon icon;
    // Two pixmaps of the same logical size at ratios 1 and 2 let QIcon choose the sharper one for
    // each screen.
    icon.addPixmap(pixmap(kind, size, 1.0));
    icon.addPixmap(pixmap(kind, size, 2.0));
    return icon;
}
