#pragma once

#include <QColor>
#include <QString>

namespace report
{

// Units and value spellings of the layout format: geometry of objects in pixels at
// 96 dpi, of pages in millimetres; numbers with a decimal comma or point; colours as
// Delphi TColor integers (BGR, clNone, system colours).
class Units
{
  public:
    // The factor the format itself stores (96 / 25.4 rounded to five places).
    static constexpr double PxPerMm = 3.77953;
    static double mmToPx(double mm) { return mm * PxPerMm; }
    static double pxToMm(double px) { return px / PxPerMm; }

    // Accepts "12,5", "12.5", "-3", "1e3"; `ok` false and `fallback` returned otherwise.
    static double parseNumber(const QString &text, double fallback = 0.0, bool *ok = nullptr);
    // Shortest text that reads back as the same double, with the given decimal mark.
    static QString formatNumber(double value, QChar decimalSeparator = QLatin1Char('.'));

    static bool parseBool(const QString &text, bool fallback);

    // clNone (0x1FFFFFFF) and clDefault give an invalid QColor (transparent).
    static constexpr qint64 ClNone = 0x1FFFFFFF;
    static QColor colorFromDelphi(qint64 value);
    static QColor colorFromText(const QString &text, const QColor &fallback);
    static qint64 colorToDelphi(const QColor &color); // invalid -> clNone
};

} // namespace report
