#pragma once

#include "report/render/ObjectStyle.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace report
{

// Lines, shapes, gradients, pictures and the placeholder of objects the engine cannot draw.
namespace shapepainter
{

struct ShapeStyle {
    QString kind; // skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1/2
    style::FrameLine line;
    style::Frame frame;
    double curve = 0;
    static ShapeStyle read(const ReportElement &e);
};

struct GradientStyle {
    QColor begin, end;
    QString kind; // gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter
    style::Frame frame;
    static GradientStyle read(const ReportElement &e);
};

struct PictureStyle {
    QImage image;            // decoded once per layout element
    bool unreadable = false; // stored data that holds no image we can decode (e.g. a metafile)
    bool stretched = true, center = false, keepAspect = true;
    style::Frame frame;
    static PictureStyle read(const ReportElement &e);
};

void line(QPainter &painter, const ReportElement &e, const QRectF &rect);
void shape(QPainter &painter, const ShapeStyle &style, const QRectF &rect);
void gradient(QPainter &painter, const GradientStyle &style, const QRectF &rect);
void picture(QPainter &painter, const PictureStyle &style, const QImage &image, const QRectF &rect);
void placeholder(QPainter &painter, const QString &className, const QRectF &rect);

} // namespace shapepainter
} // namespace report
