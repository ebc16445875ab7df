/*
 * Derives page geometry from the stored paper size and margins: the printable rectangle in pixels
 * and the millimetre offset of each page column.
 */
#include "report/document/PageView.h"

#include "report/document/Units.h"

#include <QRegularExpression>

namespace report
{

QRectF PageView::printableRectPx() const
{
    const double l = Units::mmToPx(leftMarginMm());
    const double t = Units::mmToPx(topMarginMm());
    const double w = Units::mmToPx(paperWidthMm() - leftMarginMm() - rightMarginMm());
    const double h = Units::mmToPx(paperHeightMm() - topMarginMm() - bottomMarginMm());
    return {l, t, qMax(0.0, w), qMax(0.0, h)};
}

double PageView::columnWidthMm() const
{
    const double stored = number(QStringLiteral("ColumnWidth"));
    if (stored > 0)
        return stored;
    // Without a stored width, the space between the margins is split evenly: 210 mm paper with 10
    // mm margins and 2 columns gives 95 mm columns.
    return (paperWidthMm() - leftMarginMm() - rightMarginMm()) / columns();
}

QList<double> PageView::columnPositionsMm() const
{
    QList<double> out;
    const QStringList lines = text(QStringLiteral("ColumnPositions.Text"))
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString &l : lines) {
        bool ok = false;
        const double v = Units::parseNumber(l, 0, &ok);
        if (ok)
            out.append(v);
    }
    const int n = columns();
    // Missing or unparsable positions are padded with index × column width (e.g. 0, 95), and
    // surplus stored positions are dropped by mid.
    while (out.size() < n)
        out.append(out.size() * columnWidthMm());
    return out.mid(0, n);
}

} // namespace report
