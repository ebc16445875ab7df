#pragma once

#include "report/document/ObjectView.h"

namespace report
{

// A 1D (TfrxBarCodeView) or 2D (TfrxBarcode2DView) barcode. The printed value comes
// from DataField, else Expression, else Text (2D codes: HexData, UTF-16LE in hex).
class BarcodeView : public ObjectView
{
  public:
    using ObjectView::ObjectView;
    bool is2D() const { return kind() == ElementKind::Barcode2D; }
    QString barType() const { return text(QStringLiteral("BarType"), QStringLiteral("bcCode39")); }
    QString expression() const { return text(QStringLiteral("Expression")); }
    QString designText() const; // Text, or the decoded HexData of 2D codes
    int rotation() const { return integer(QStringLiteral("Rotation"), 0); }
    bool showText() const { return flag(QStringLiteral("ShowText"), true); }
    double zoom() const { return number(QStringLiteral("Zoom"), 1.0); } // narrow bar in px at 96 dpi
    double wideBarRatio() const { return number(QStringLiteral("WideBarRatio"), 2.0); }
    bool calcCheckSum() const { return flag(QStringLiteral("CalcCheckSum"), false); }
    QColor barColor() const { return color(QStringLiteral("ColorBar"), Qt::black); }
    Qt::Alignment hAlign() const;
    static QString decodeHexData(const QString &hex);
};

} // namespace report
