#pragma once

#include "report/document/ReportElement.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRawFont>

namespace report
{

// Reading of the drawing attributes of a layout element: numbers written with a decimal
// comma or point, colours stored as BGR integers, fonts by pixel height, frames and fills.
namespace style
{

double number(const ReportElement &e, const QString &name, double defaultValue = 0);
bool boolean(const ReportElement &e, const QString &name, bool defaultValue);
double parseNumber(const QString &text, double defaultValue = 0);

// A colour from its stored integer; invalid (transparent) for clNone.
QColor colorFromValue(qint64 value);
QColor color(const ReportElement &e, const QString &name, const QColor &defaultValue);

// Installed family standing in for a family name the layout asks for (Arial -> Liberation Sans...).
QString installedFamily(const QString &family);

// The element's font, inherited from the band and page while ParentFont is not False.
struct FontSpec {
    QFont font; // pixel size at 96 dpi
    QColor color = Qt::black;
    QRawFont rawFont; // for text drawn as glyph runs (no text layout)
    double ascent = 0, height = 0;
};
FontSpec font(const ReportElement &e);

// One side of a frame.
struct FrameLine {
    QColor color = Qt::black;
    double width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool doubleLine = false;
};

// Frame (sides by bit: 1 left, 2 right, 4 top, 8 bottom) and background fill of an object.
struct Frame {
    int sides = 0;
    FrameLine left, right, top, bottom;
    QColor fill; // invalid when transparent
};
Frame frame(const ReportElement &e);
FrameLine frameLine(const ReportElement &e); // the common Frame.* line (lines and shapes)
Qt::PenStyle penStyle(const QString &frameStyle, bool *doubleLine = nullptr);
QPen pen(const FrameLine &line);

} // namespace style
} // namespace report
