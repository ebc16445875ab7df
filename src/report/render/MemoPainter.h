#pragma once

#include "report/render/ObjectStyle.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace report
{

// How a text object is laid out, read once per layout element.
struct MemoStyle {
    style::FontSpec font;
    style::Frame frame;
    Qt::Alignment hAlign = Qt::AlignLeft; // AlignJustify for block alignment
    Qt::Alignment vAlign = Qt::AlignTop;
    bool wordWrap = true;
    bool clipped = true;
    bool allowHtml = false;
    double gapX = 2, gapY = 1;
    double lineSpacing = 2;
    int rotation = 0; // degrees, counter-clockwise

    static MemoStyle read(const ReportElement &e);
};

// Draws a text object (TfrxMemoView and its relatives) in its box: fill, text, frame.
class MemoPainter
{
  public:
    static void paint(QPainter &painter, const MemoStyle &style, const QRectF &rect, const QString &text);
};

} // namespace report
