/*
 * Converts a layout element's string attributes into drawing values: numbers, booleans, colours,
 * fonts, frame lines and fills. number, boolean and color each read one attribute and fall back to
 * the caller's default when it is missing or does not parse. font walks up the parents to the
 * element that owns the font. frame builds one common line and then lets each side override it.
 * The results are plain values that the memo and page painters read once and keep.
 */
#include "report/render/ObjectStyle.h"

#include <QFontMetricsF>
#include <QHash>

namespace report::style
{

double parseNumber(const QString &text, double defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : defaultValue;
}

double number(const ReportElement &e, const QString &name, double defaultValue)
{
    return parseNumber(e.attribute(name), defaultValue);
}

bool boolean(const ReportElement &e, const QString &name, bool defaultValue)
{
    const QString v = e.attribute(name);
    if (v.isEmpty())
        return defaultValue;
    // Any present value other than True, in any case, reads as false, including "1" or "yes".
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QColor colorFromValue(qint64 value)
{
    if (value == 0x1FFFFFFF || value == 0x20000000) // clNone, clDefault
        return {};
    // Negative values, and values whose top byte is 0x80, are taken as system colour indexes held
    // in the low byte.
    if (value < 0 || (value & 0xFF000000) == 0x80000000) {
        // Windows system colours, by index: the usual light theme values.
        switch (value & 0xFF) {
        case 5:
            return Qt::white; // clWindow
        case 15:
            return QColor(240, 240, 240); // clBtnFace
        case 16:
            return QColor(160, 160, 160); // clBtnShadow
        case 14:
            return Qt::white; // clHighlightText
        case 13:
            return QColor(0, 120, 215); // clHighlight
        default:
            return Qt::black; // clWindowText and the other text colours
        }
    }
    // Plain values keep red in the low byte and blue in the third: 0x0000FF gives red and 0xFF0000
    // gives blue; the top byte is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor color(const ReportElement &e, const QString &name, const QColor &defaultValue)
{
    const QString v = e.attribute(name);
    if (v.isEmpty())
        return defaultValue;
    bool ok = false;
    // Only integer text is accepted; anything else, such as a colour name, gives the default.
    const qint64 n = v.trimmed().toLongLong(&ok);
    return ok ? colorFromValue(n) : defaultValue;
}

QString installedFamily(const QString &family)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial black"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("lucida console"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("consolas"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("segoe ui"), QStringLiteral("Noto Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Noto Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("calibri"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("cambria"), QStringLiteral("Liberation Serif")},
    };
    // The lookup ignores case and surrounding spaces; a name not in the table comes back unchanged
    // and untrimmed, for the font system to resolve.
    return map.value(family.trimmed().toLower(), family);
}

// An element that sets only Font.Height or Font.Style, without Font.Name and without ParentFont
// False, still inherits the whole font.
static bool hasOwnFont(const ReportElement &e)
{
    // The root and pages always define the font their children inherit.
    if (!e.parent() || e.className() == QLatin1String("TfrxReportPage"))
        return true;
    return !boolean(e, QStringLiteral("ParentFont"), true) || e.hasAttribute(QStringLiteral("Font.Name"));
}

FontSpec font(const ReportElement &e)
{
    const ReportElement *owner = &e;
    // The root always ends the walk, because it has no parent.
    while (owner->parent() && !hasOwnFont(*owner))
        owner = owner->parent();
    FontSpec spec;
    // All font attributes are read from the owner, so size, style and colour are inherited
    // together with the family.
    const QString family = owner->attribute(QStringLiteral("Font.Name"), QStringLiteral("Arial"));
    spec.font.setFamily(installedFamily(family));
    const double height = number(*owner, QStringLiteral("Font.Height"), -13);
    // Negative: em height in pixels; positive: cell height, about 1.15 times the em.
    spec.font.setPixelSize(qMax(1, qRound(height < 0 ? -height : height / 1.15)));
    // Style is a bit set, so 5 gives bold underlined text.
    const int styleBits = int(number(*owner, QStringLiteral("Font.Style"), 0));
    spec.font.setBold(styleBits & 1);
    spec.font.setItalic(styleBits & 2);
    spec.font.setUnderline(styleBits & 4);
    spec.font.setStrikeOut(styleBits & 8);
    // Unhinted, unkerned design metrics keep glyph widths the same on every device, matching the
    // design-metric layout used when text is painted.
    spec.font.setHintingPreference(QFont::PreferNoHinting);
    spec.font.setKerning(false);
    // The raw font and metrics are computed here once, so painting reuses them on every draw.
    spec.rawFont = QRawFont::fromFont(spec.font);
    const QFontMetricsF metrics(spec.font);
    spec.ascent = metrics.ascent();
    spec.height = metrics.height();
    spec.color = color(*owner, QStringLiteral("Font.Color"), Qt::black);
    // A colour that decodes as invalid, such as the none or default marker, falls back to black so
    // text stays visible.
    if (!spec.color.isValid())
        spec.color = Qt::black;
    return spec;
}

Qt::PenStyle penStyle(const QString &frameStyle, bool *doubleLine)
{
    // doubleLine is optional; when given it is always written, false for anything but fsDouble.
    // Unknown style names draw solid.
    if (doubleLine)
        *doubleLine = frameStyle == QLatin1String("fsDouble");
    if (frameStyle == QLatin1String("fsDash"))
        return Qt::DashLine;
    if (frameStyle == QLatin1String("fsDot") || frameStyle == QLatin1String("fsAltDot"))
        return Qt::DotLine;
    if (frameStyle == QLatin1String("fsDashDot"))
        return Qt::DashDotLine;
    if (frameStyle == QLatin1String("fsDashDotDot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

// Each attribute under the prefix overrides the base only when present, so sides inherit the
// common Frame line; a missing Style also keeps the base's doubleLine flag.
static FrameLine readLine(const ReportElement &e, const QString &prefix, const FrameLine &base)
{
    FrameLine line = base;
    line.color = color(e, prefix + QStringLiteral(".Color"), base.color);
    line.width = number(e, prefix + QStringLiteral(".Width"), base.width);
    const QString styleName = e.attribute(prefix + QStringLiteral(".Style"));
    if (!styleName.isEmpty())
        line.style = penStyle(styleName, &line.doubleLine);
    return line;
}

FrameLine frameLine(const ReportElement &e)
{
    FrameLine line = readLine(e, QStringLiteral("Frame"), FrameLine{});
    // Older files keep a line's colour in Color when Frame.Color is absent.
    if (!e.hasAttribute(QStringLiteral("Frame.Color")) && e.hasAttribute(QStringLiteral("Color")) &&
        e.className() == QLatin1String("TfrxLineView"))
        line.color = color(e, QStringLiteral("Color"), Qt::black);
    return line;
}

Frame frame(const ReportElement &e)
{
    Frame f;
    // Frame.Typ is a bit set of the sides to draw; each side starts from the common Frame.* line
    // and takes its own overrides.
    f.sides = int(number(e, QStringLiteral("Frame.Typ"), 0));
    const FrameLine base = frameLine(e);
    f.left = readLine(e, QStringLiteral("Frame.LeftLine"), base);
    f.right = readLine(e, QStringLiteral("Frame.RightLine"), base);
    f.top = readLine(e, QStringLiteral("Frame.TopLine"), base);
    f.bottom = readLine(e, QStringLiteral("Frame.BottomLine"), base);
    // Fill order: Fill.BackColor, then Color (except on line views, where Color is the line
    // colour), then a gradient's start colour. With none of them the fill stays invalid, meaning
    // transparent.
    const QString fillType = e.attribute(QStringLiteral("FillType"), QStringLiteral("ftBrush"));
    if (e.hasAttribute(QStringLiteral("Fill.BackColor")))
        f.fill = color(e, QStringLiteral("Fill.BackColor"), QColor());
    else if (e.hasAttribute(QStringLiteral("Color")) && e.className() != QLatin1String("TfrxLineView"))
        f.fill = color(e, QStringLiteral("Color"), QColor());
    else if (fillType == QLatin1String("ftGradient"))
        f.fill = color(e, QStringLiteral("Fill.StartColor"), QColor());
    return f;
}

QPen pen(const FrameLine &line)
{
    // An invalid colour gives a transparent pen; negative widths clamp to 0, which QPen draws as a
    // cosmetic one-pixel line.
    QPen p(line.color.isValid() ? line.color : QColor(Qt::transparent), qMax(0.0, line.width), line.style);
    // Flat caps and mitre joins keep frame lines from reaching past their end points at the
    // corners.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

} // namespace report::style
