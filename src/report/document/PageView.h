#pragma once

#include "report/document/ObjectView.h"

#include <QList>
#include <QSizeF>

namespace report
{

// A report page: paper and margins in millimetres, page columns, printable area in px.
class PageView : public ObjectView
{
  public:
    using ObjectView::ObjectView;
    double paperWidthMm() const { return number(QStringLiteral("PaperWidth"), 210); }
    double paperHeightMm() const { return number(QStringLiteral("PaperHeight"), 297); }
    QSizeF paperSizeMm() const { return {paperWidthMm(), paperHeightMm()}; }
    int paperSize() const { return integer(QStringLiteral("PaperSize"), 9); }
    bool isLandscape() const { return text(QStringLiteral("Orientation")) == QLatin1String("poLandscape"); }
    double leftMarginMm() const { return number(QStringLiteral("LeftMargin"), 10); }
    double rightMarginMm() const { return number(QStringLiteral("RightMargin"), 10); }
    double topMarginMm() const { return number(QStringLiteral("TopMargin"), 10); }
    double bottomMarginMm() const { return number(QStringLiteral("BottomMargin"), 10); }
    // The area inside the margins, in px, origin at the paper's top-left.
    QRectF printableRectPx() const;

    // Page columns: 1 when absent; positions in mm from the printable area's left edge
    // (from ColumnPositions, else i * ColumnWidth).
    int columns() const { return qMax(1, integer(QStringLiteral("Columns"), 1)); }
    double columnWidthMm() const;
    QList<double> columnPositionsMm() const;

    bool titleBeforeHeader() const { return flag(QStringLiteral("TitleBeforeHeader"), true); }
    bool printOnPreviousPage() const { return flag(QStringLiteral("PrintOnPreviousPage"), false); }
    bool endlessHeight() const { return flag(QStringLiteral("EndlessHeight"), false); }
    bool resetPageNumbers() const { return flag(QStringLiteral("ResetPageNumbers"), false); }
};

} // namespace report
