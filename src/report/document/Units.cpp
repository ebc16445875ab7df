/*
 * Converts between the layout format's textual spellings and values: numbers with either decimal
 * mark, booleans, and Delphi colour integers to and from QColor, with system colour indices
 * resolved through a fixed table.
 */
#include "report/document/Units.h"

#include <array>
#include <cmath>

namespace report
{

double Units::parseNumber(const QString &text, double fallback, bool *ok)
{
    QString t = text.trimmed();
    // Commas become points before parsing, so "12,5" reads as 12.5, while "1,234.5" becomes
    // "1.234.5", fails, and returns the fallback.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

QString Units::formatNumber(double value, QChar decimalSeparator)
{
    // Whole values below 1e15 print as integers (3.0 gives "3"); other values use 15 significant
    // digits, switching to fixed notation when that text would contain an exponent.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString t = QString::number(value, 'g', 15);
    if (t.contains(QLatin1Char('e')))
        t = QString::number(value, 'f', 10);
    if (decimalSeparator != QLatin1Char('.'))
        t.replace(QLatin1Char('.'), decimalSeparator);
    return t;
}

bool Units::parseBool(const QString &text, bool fallback)
{
    // Any text other than True or False, in any letter case, returns the fallback.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

namespace
{
// Classic Windows defaults for the system colour indices (COLOR_SCROLLBAR .. COLOR_INFOBK),
// as RGB; used when a layout names a system colour such as clWindowText or clBtnFace.
constexpr std::array<quint32, 31> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
} // namespace

QColor Units::colorFromDelphi(qint64 value)
{
    if (value == ClNone || value == 0x20000000) // clNone, clDefault
        return {};
    const quint32 bits = static_cast<quint32>(value);
    // Negative values and values with a nonzero top byte are system colours; only the low byte
    // selects the table entry, and indices beyond the table give black.
    if (value < 0 || (bits & 0xFF000000u) != 0) {
        // System colour: 0xFF0000nn (clSystemColor) or the older 0x800000nn encoding.
        const quint32 index = bits & 0xFFu;
        if (index < kSystemColors.size()) {
            const quint32 rgb = kSystemColors[index];
            return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        return QColor(Qt::black);
    }
    // Ordinary values are stored as BGR, so 0x0000FF gives red (255, 0, 0).
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

QColor Units::colorFromText(const QString &text, const QColor &fallback)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? colorFromDelphi(v) : fallback;
}

qint64 Units::colorToDelphi(const QColor &color)
{
    // A fully transparent colour maps to clNone, as an invalid one does; any other alpha is
    // dropped.
    if (!color.isValid() || color.alpha() == 0)
        return ClNone;
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace report
