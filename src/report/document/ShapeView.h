#pragma once

#include "report/document/ObjectView.h"

namespace report
{

// Lines and shapes: the outline comes from Frame.* (Color on the oldest files).
class ShapeView : public ObjectView
{
  public:
    enum class Shape { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
    using ObjectView::ObjectView;
    Shape shape() const;
    double curve() const { return number(QStringLiteral("Curve"), 2); }
    // Lines: horizontal when Height is 0, vertical when Width is 0, slanted when Diagonal.
    bool diagonal() const { return flag(QStringLiteral("Diagonal"), false); }
    bool arrowStart() const { return flag(QStringLiteral("ArrowStart"), false); }
    bool arrowEnd() const { return flag(QStringLiteral("ArrowEnd"), false); }
    QColor lineColor() const;
    double lineWidth() const { return number(QStringLiteral("Frame.Width"), 1.0); }
};

} // namespace report
