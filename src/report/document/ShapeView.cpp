/*
 * Maps the stored Shape spelling to the Shape enum and picks the outline colour from whichever
 * colour attributes are present, falling back to black.
 */
#include "report/document/ShapeView.h"

namespace report
{

ShapeView::Shape ShapeView::shape() const
{
    const QString s = text(QStringLiteral("Shape"));
    if (s == QLatin1String("skRoundRectangle"))
        return Shape::RoundRectangle;
    if (s == QLatin1String("skEllipse"))
        return Shape::Ellipse;
    if (s == QLatin1String("skTriangle"))
        return Shape::Triangle;
    if (s == QLatin1String("skDiamond"))
        return Shape::Diamond;
    if (s == QLatin1String("skDiagonal1"))
        return Shape::Diagonal1;
    if (s == QLatin1String("skDiagonal2"))
        return Shape::Diagonal2;
    // Unknown or missing spellings fall back to Rectangle.
    return Shape::Rectangle;
}

QColor ShapeView::lineColor() const
{
    if (element().hasAttribute(QStringLiteral("Frame.Color")))
        return color(QStringLiteral("Frame.Color"), Qt::black);
    // Color is consulted only for Line elements, and only when Frame.Color is absent.
    if (kind() == ElementKind::Line && element().hasAttribute(QStringLiteral("Color")))
        return color(QStringLiteral("Color"), Qt::black);
    return Qt::black;
}

} // namespace report
