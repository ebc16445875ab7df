#pragma once

#include "report/render/BarcodeSymbology.h"
#include "report/render/ObjectStyle.h"

#include <QCache>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;

namespace report
{

// How a barcode object is drawn, read once per layout element (TfrxBarCodeView and
// TfrxBarcode2DView).
struct BarcodeStyle {
    QString barType;
    BarcodeSymbology symbology;
    double zoom = 1; // narrow bar width in pixels at 96 dpi
    bool showText = true;
    int rotation = 0;
    Qt::Alignment hAlign = Qt::AlignLeft;
    style::FontSpec font;
    QColor barColor = Qt::black;
    style::Frame frame;
    QString designData; // the layout's own data (Text, or HexData of 2D codes)

    static BarcodeStyle read(const ReportElement &e);
};

// Draws barcodes from zint's vector output as filled rectangles (sharp and small in PDF),
// with the human-readable text in the object's font. Data the symbology cannot encode is
// drawn as a red "código inválido" box and reported to the caller.
class BarcodePainter
{
  public:
    BarcodePainter();
    ~BarcodePainter();

    // Returns an empty string on success, else the problem in Portuguese.
    QString paint(QPainter &painter, const BarcodeStyle &style, const QRectF &rect, const QString &data);

    static void paintInvalid(QPainter &painter, const QRectF &rect);

  private:
    struct Encoded {
        QVector<QRectF> bars; // in modules
        struct Text {
            QPointF anchor; // in modules; y is unused
            double width;   // suggested width in modules
            int halign;     // 0 centre, 1 left, 2 right
            QString text;
        };
        QVector<Text> texts;
        QRectF bounds; // bars and texts, in modules
        QString error;
    };
    // 2D symbols are kept (costly to encode, often repeated); 1D codes are encoded afresh,
    // which is cheaper than keeping one per record of a long batch.
    std::shared_ptr<const Encoded> encode(const BarcodeStyle &style, QString data, double barHeightModules);
    std::shared_ptr<const Encoded> encodeNow(const BarcodeStyle &style, QString data,
                                             double barHeightModules) const;
    void drawText(QPainter &painter, const style::FontSpec &font, const Encoded::Text &text, double anchorX,
                  double baseline, double room);

    QCache<QString, std::shared_ptr<const Encoded>> m_cache;
};

} // namespace report
