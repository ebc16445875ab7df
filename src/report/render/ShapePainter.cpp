/*
 * Turns the style attributes of report elements into drawing on a QPainter. The read() helpers
 * copy an element's attributes once into ShapeStyle, GradientStyle or PictureStyle, filling in
 * defaults for missing ones. The free functions then paint from those structs into a given
 * rectangle. line, shape, picture and placeholder wrap their pen, brush, clip and font changes in
 * save()/restore(). picture() takes the image as its own argument, separate from the style.
 */
#include "report/render/ShapePainter.h"

#include "report/render/FramePainter.h"
#include "report/render/PictureDecoder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace report::shapepainter
{

ShapeStyle ShapeStyle::read(const ReportElement &e)
{
    ShapeStyle s;
    // An element without a Shape attribute draws as a plain rectangle; a curve of 0 lets shape()
    // derive the corner radius from the box size.
    s.kind = e.attribute(QStringLiteral("Shape"), QStringLiteral("skRectangle"));
    s.line = style::frameLine(e);
    s.frame = style::frame(e);
    s.curve = style::number(e, QStringLiteral("Curve"), 0);
    return s;
}

GradientStyle GradientStyle::read(const ReportElement &e)
{
    GradientStyle s;
    s.begin = style::color(e, QStringLiteral("BeginColor"), Qt::gray);
    s.end = style::color(e, QStringLiteral("EndColor"), Qt::white);
    s.kind = e.attribute(QStringLiteral("Style"), QStringLiteral("gsHorizontal"));
    s.frame = style::frame(e);
    // Clearing the frame's fill leaves the gradient brush as the only fill, so the frame
    // contributes just its outline.
    s.frame.fill = QColor();
    return s;
}

PictureStyle PictureStyle::read(const ReportElement &e)
{
    PictureStyle s;
    const QString prop = e.attribute(QStringLiteral("Picture.PropData"));
    if (!prop.isEmpty()) {
        s.image = picturedecoder::fromPropData(prop);
        // Only stored data that fails to decode is marked unreadable; with no PropData the image
        // stays null and unreadable stays false.
        s.unreadable = s.image.isNull();
    }
    s.stretched = style::boolean(e, QStringLiteral("Stretched"), true);
    s.center = style::boolean(e, QStringLiteral("Center"), false);
    s.keepAspect = style::boolean(e, QStringLiteral("KeepAspectRatio"), true);
    s.frame = style::frame(e);
    return s;
}

void line(QPainter &painter, const ReportElement &e, const QRectF &rect)
{
    const style::FrameLine spec = style::frameLine(e);
    if (!spec.color.isValid())
        return;
    painter.save();
    QPen pen = style::pen(spec);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // Zero width or height: a vertical or horizontal line; otherwise the box's diagonal.
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.restore();
}

void shape(QPainter &painter, const ShapeStyle &s, const QRectF &rect)
{
    painter.save();
    painter.setPen(s.line.color.isValid() ? style::pen(s.line) : QPen(Qt::NoPen));
    painter.setBrush(s.frame.fill.isValid() ? QBrush(s.frame.fill) : QBrush(Qt::NoBrush));
    if (s.kind == QLatin1String("skEllipse")) {
        painter.drawEllipse(rect);
    } else if (s.kind == QLatin1String("skRoundRectangle")) {
        // An explicit curve is scaled by 4; without one the radius is an eighth of the shorter
        // side, e.g. 80×40 gives 5.
        const double r = s.curve > 0 ? s.curve * 4 : qMin(rect.width(), rect.height()) / 8;
        painter.drawRoundedRect(rect, r, r);
    } else if (s.kind == QLatin1String("skTriangle")) {
        painter.drawPolygon(
            QPolygonF({QPointF(rect.center().x(), rect.top()), rect.bottomRight(), rect.bottomLeft()}));
    } else if (s.kind == QLatin1String("skDiamond")) {
        const QPointF c = rect.center();
        painter.drawPolygon(QPolygonF({QPointF(c.x(), rect.top()), QPointF(rect.right(), c.y()),
                                       QPointF(c.x(), rect.bottom()), QPointF(rect.left(), c.y())}));
    } else if (s.kind == QLatin1String("skDiagonal1")) {
        painter.drawLine(rect.bottomLeft(), rect.topRight());
    } else if (s.kind == QLatin1String("skDiagonal2")) {
        painter.drawLine(rect.topLeft(), rect.bottomRight());
    } else {
        // skRectangle and any unrecognised kind end here.
        painter.drawRect(rect);
    }
    painter.restore();
}

void gradient(QPainter &painter, const GradientStyle &s, const QRectF &rect)
{
    QBrush brush;
    if (s.kind == QLatin1String("gsElliptic") || s.kind == QLatin1String("gsRectangle")) {
        // gsElliptic and gsRectangle share this radial fill: end colour at the centre, fading to
        // the begin colour at half the longer side, e.g. radius 50 for a 100×60 box.
        QRadialGradient g(rect.center(), qMax(rect.width(), rect.height()) / 2);
        g.setColorAt(0, s.end);
        g.setColorAt(1, s.begin);
        brush = QBrush(g);
    } else {
        // Kinds starting with gsVert run top to bottom; all others run left to right.
        const bool vertical = s.kind.startsWith(QLatin1String("gsVert"));
        QLinearGradient g(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
        // Center kinds mirror the ramp: begin colour at both edges, end colour in the middle.
        if (s.kind.endsWith(QLatin1String("Center"))) {
            g.setColorAt(0, s.begin);
            g.setColorAt(0.5, s.end);
            g.setColorAt(1, s.begin);
        } else {
            g.setColorAt(0, s.begin);
            g.setColorAt(1, s.end);
        }
        brush = QBrush(g);
    }
    painter.fillRect(rect, brush);
    framepainter::outline(painter, rect, s.frame);
}

void picture(QPainter &painter, const PictureStyle &s, const QImage &image, const QRectF &rect)
{
    framepainter::fill(painter, rect, s.frame);
    if (!image.isNull()) {
        QSizeF size = image.size();
        // With a stored resolution, the pixel size is converted to 96 units per inch: a
        // 600-pixel-wide image at 11811 dots per metre (about 300 dpi) becomes about 192 wide.
        // Without a resolution the pixel size is used as is.
        if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
            size = QSizeF(image.width() * 96.0 / (image.dotsPerMeterX() * 0.0254),
                          image.height() * 96.0 / (image.dotsPerMeterY() * 0.0254));
        QRectF target(rect.topLeft(), size);
        // Stretched without keepAspect fills the whole rect; with keepAspect the image is scaled
        // to fit and sits top-left unless center is set. Unstretched images keep their natural
        // size, placed top-left or centred.
        if (s.stretched) {
            target = rect;
            if (s.keepAspect) {
                const QSizeF fitted = size.scaled(rect.size(), Qt::KeepAspectRatio);
                target = QRectF(rect.topLeft(), fitted);
                if (s.center)
                    target.moveCenter(rect.center());
            }
        } else if (s.center) {
            target.moveCenter(rect.center());
        }
        painter.save();
        // The clip keeps an oversized unstretched image inside the element's box.
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        painter.restore();
    }
    // The outline is drawn last so the border stays on top of the image.
    framepainter::outline(painter, rect, s.frame);
}

void placeholder(QPainter &painter, const QString &className, const QRectF &rect)
{
    painter.save();
    painter.setPen(QPen(QColor(170, 170, 170), 1, Qt::DashLine));
    painter.setBrush(QColor(238, 238, 238));
    painter.drawRect(rect);
    QFont font(QStringLiteral("Liberation Sans"));
    // Text is a third of the box height, held between 6 and 12 pixels: a 30-high box gets 10.
    font.setPixelSize(qBound(6, int(rect.height() / 3), 12));
    painter.setFont(font);
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, className);
    painter.restore();
}

} // namespace report::shapepainter
