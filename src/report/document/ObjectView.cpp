/*
 * Implements the shared attribute readers of report objects. kindOf classifies class names through
 * an exact table, then name rules; number, flag, integer and color parse attribute text with
 * Units; the font and its colour come from the nearest element owning a font that does not inherit
 * its parent's; frame assembles per-side lines from shared Frame values and per-side overrides.
 */
#include "report/document/ObjectView.h"

#include "report/document/Units.h"

#include <QHash>

namespace report
{

ElementKind ObjectView::kindOf(const QString &cls)
{
    static const QHash<QString, ElementKind> kinds = {
        {QStringLiteral("TfrxReport"), ElementKind::Report},
        {QStringLiteral("inherited"), ElementKind::Report},
        {QStringLiteral("TfrxDataPage"), ElementKind::DataPage},
        {QStringLiteral("TfrxReportPage"), ElementKind::Page},
        {QStringLiteral("TfrxMemoView"), ElementKind::Memo},
        {QStringLiteral("TfrxSysMemoView"), ElementKind::Memo},
        {QStringLiteral("TfrxDMPMemoView"), ElementKind::Memo},
        {QStringLiteral("TfrxBarCodeView"), ElementKind::Barcode},
        {QStringLiteral("TfrxBarcode2DView"), ElementKind::Barcode2D},
        {QStringLiteral("TfrxPictureView"), ElementKind::Picture},
        {QStringLiteral("TfrxLineView"), ElementKind::Line},
        {QStringLiteral("TfrxShapeView"), ElementKind::Shape},
        {QStringLiteral("TfrxGradientView"), ElementKind::Gradient},
        {QStringLiteral("TfrxCheckBoxView"), ElementKind::CheckBox},
        {QStringLiteral("TfrxSubreport"), ElementKind::Subreport},
        {QStringLiteral("TfrxRichView"), ElementKind::Unsupported},
        {QStringLiteral("TfrxChartView"), ElementKind::Unsupported},
        {QStringLiteral("TfrxOLEView"), ElementKind::Unsupported},
        {QStringLiteral("TfrxCrossView"), ElementKind::Unsupported},
        {QStringLiteral("TfrxDBCrossView"), ElementKind::Unsupported},
        {QStringLiteral("TfrxTableObject"), ElementKind::Unsupported},
        {QStringLiteral("TfrxMapView"), ElementKind::Unsupported},
    };
    const auto it = kinds.constFind(cls);
    if (it != kinds.constEnd())
        return *it;
    static const QStringList bandSuffixes = {QStringLiteral("Title"),  QStringLiteral("Summary"),
                                             QStringLiteral("Header"), QStringLiteral("Footer"),
                                             QStringLiteral("Data"),   QStringLiteral("Child"),
                                             QStringLiteral("Overlay")};
    // Classes missing from the table that start with Tfrx and end in a band suffix are bands, e.g.
    // TfrxMasterData through its Data suffix.
    if (cls.startsWith(QLatin1String("Tfrx")))
        for (const auto &s : bandSuffixes)
            if (cls.endsWith(s))
                return ElementKind::Band;
    // Any other Tfrx class ending in View is an unknown visual object; everything else is
    // non-visual.
    if (cls.startsWith(QLatin1String("Tfrx")) && cls.endsWith(QLatin1String("View")))
        return ElementKind::Unsupported;
    return ElementKind::Other;
}

double ObjectView::number(const QString &attr, double fallback) const
{
    const QString t = m_e->attribute(attr);
    // An empty attribute gives the fallback without parsing; non-empty text goes to
    // Units::parseNumber with the same fallback.
    return t.isEmpty() ? fallback : Units::parseNumber(t, fallback);
}

bool ObjectView::flag(const QString &attr, bool fallback) const
{
    return Units::parseBool(m_e->attribute(attr), fallback);
}

int ObjectView::integer(const QString &attr, int fallback) const
{
    // Rounds with qRound, so "2.5" gives 3.
    return qRound(number(attr, fallback));
}

QColor ObjectView::color(const QString &attr, const QColor &fallback) const
{
    const QString t = m_e->attribute(attr);
    return t.isEmpty() ? fallback : Units::colorFromText(t, fallback);
}

QString ObjectView::dataSetName() const
{
    const QString n = text(QStringLiteral("DataSetName"));
    return n.isEmpty() ? text(QStringLiteral("DataSet")) : n;
}

const ReportElement *ObjectView::fontSource() const
{
    // Walks up through the parents. ParentFont defaults to true when the element has neither
    // Font.Height nor Font.Name and to false when it has one, so an element with its own font and
    // no ParentFont attribute is the source. The walk stops at the page, which is used only if it
    // has its own font.
    for (const ReportElement *e = m_e; e; e = e->parent()) {
        const bool own =
            e->hasAttribute(QStringLiteral("Font.Height")) || e->hasAttribute(QStringLiteral("Font.Name"));
        const bool inherits = Units::parseBool(e->attribute(QStringLiteral("ParentFont")), !own);
        if (own && !inherits)
            return e;
        if (kindOf(e->className()) == ElementKind::Page)
            return own ? e : nullptr;
    }
    return nullptr;
}

QFont ObjectView::font() const
{
    // Without a source the result is Arial at 13 px.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    const ReportElement *src = fontSource();
    if (!src)
        return f;
    const ObjectView v(*src);
    f.setFamily(v.text(QStringLiteral("Font.Name"), QStringLiteral("Arial")));
    // Heights are stored negative, so Font.Height -16 gives a 16 px font; anything rounding below
    // 1 becomes 1.
    const double h = std::abs(v.number(QStringLiteral("Font.Height"), -13));
    f.setPixelSize(qMax(1, qRound(h)));
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out; 5 is bold and underlined.
    const int style = v.integer(QStringLiteral("Font.Style"));
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

QColor ObjectView::fontColor() const
{
    const ReportElement *src = fontSource();
    return src ? ObjectView(*src).color(QStringLiteral("Font.Color"), Qt::black) : QColor(Qt::black);
}

QColor ObjectView::fillColor() const
{
    // Fill.BackColor, if present, takes precedence over Color, even when empty, which gives an
    // invalid colour.
    if (m_e->hasAttribute(QStringLiteral("Fill.BackColor")))
        return color(QStringLiteral("Fill.BackColor"));
    return color(QStringLiteral("Color"));
}

namespace
{
// fsDouble is reported through isDouble and drawn with a solid pen; unknown names are solid too.
Qt::PenStyle penStyle(const QString &s, bool *isDouble)
{
    *isDouble = s == QLatin1String("fsDouble");
    if (s == QLatin1String("fsDash"))
        return Qt::DashLine;
    if (s == QLatin1String("fsDot"))
        return Qt::DotLine;
    if (s == QLatin1String("fsDashDot"))
        return Qt::DashDotLine;
    if (s == QLatin1String("fsDashDotDot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}
} // namespace

FrameStyle ObjectView::frame() const
{
    FrameStyle f;
    const int typ = integer(QStringLiteral("Frame.Typ"));
    const double width = number(QStringLiteral("Frame.Width"), 1.0);
    const QColor col = color(QStringLiteral("Frame.Color"), Qt::black);
    bool dbl = false;
    const Qt::PenStyle style = penStyle(text(QStringLiteral("Frame.Style")), &dbl);
    static const char *const sideNames[4] = {"LeftLine", "TopLine", "RightLine", "BottomLine"};
    // Frame.Typ bits per side are left 1, right 2, top 4, bottom 8, indexed here in lines order
    // left, top, right, bottom; Frame.Typ 5 shows left and top.
    static const int sideBits[4] = {1, 4, 2, 8};
    for (int i = 0; i < 4; ++i) {
        FrameLine &l = f.lines[i];
        const QString prefix = QStringLiteral("Frame.%1.").arg(QLatin1String(sideNames[i]));
        l.visible = typ & sideBits[i];
        // Each side may override width, colour and style with Frame.<Side>.*; missing ones take
        // the shared Frame values.
        l.width = number(prefix + QStringLiteral("Width"), width);
        l.color = color(prefix + QStringLiteral("Color"), col);
        const QString s = text(prefix + QStringLiteral("Style"));
        l.style = s.isEmpty() ? style : penStyle(s, &l.doubleLine);
        // penStyle sets doubleLine only when a side style is given, so otherwise the shared
        // style's flag is copied.
        if (s.isEmpty())
            l.doubleLine = dbl;
    }
    f.dropShadow = flag(QStringLiteral("Frame.DropShadow"), false);
    f.shadowWidth = number(QStringLiteral("Frame.ShadowWidth"), 4.0);
    f.shadowColor = color(QStringLiteral("Frame.ShadowColor"), Qt::black);
    return f;
}

} // namespace report
