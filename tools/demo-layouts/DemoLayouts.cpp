/*
 * Builds the demo label layouts as report documents and returns each one saved as bytes. build()
 * resets a Report to one page holding a single master data band over the "frxDados" dataset.
 * memo() and ean13() then add text and barcode objects to that band through add(), with positions
 * given in millimetres and converted to pixels by px(). Each public builder fills its own local
 * Skeleton and hands the report to save(). all() runs the three builders and adds a fourth record
 * whose layout is empty.
 */
#include "DemoLayouts.h"

#include "report/Report.h"

#include <QBuffer>
#include <initializer_list>
#include <utility>

namespace {

using report::ReportElement;
using report::ReportElementPtr;
using Attributes = std::initializer_list<std::pair<const char *, QString>>;

// Every millimetre value written as a position or size goes through this factor, except the
// barcode width and the page's paper and margin values.
constexpr double PxPerMm = 3.77953;  // the format's own factor

QString px(double mm)
{
    // Fixed four decimals, so 30 mm gives 30 * 3.77953 = "113.3859" and 94 mm gives "355.2758".
    return QString::number(mm * PxPerMm, 'f', 4);
}

// Attributes are set in the order listed. The element is passed to appendChild, and its result is
// returned so callers can keep setting attributes on the new child.
ReportElement *add(ReportElement &parent, const char *className, Attributes attributes)
{
    auto element = std::make_shared<ReportElement>(QString::fromLatin1(className));
    for (const auto &[name, value] : attributes)
        element->setAttribute(QString::fromLatin1(name), value);
    return parent.appendChild(element);
}

// Font attributes are written together, as the format does for objects with a font of their own.
void setFont(ReportElement &element, int heightPx, int style, const QString &colour = QStringLiteral("0"))
{
    element.setAttribute(QStringLiteral("ParentFont"), QStringLiteral("False"));
    element.setAttribute(QStringLiteral("Font.Charset"), QStringLiteral("1"));
    element.setAttribute(QStringLiteral("Font.Color"), colour);
    element.setAttribute(QStringLiteral("Font.Height"), QString::number(-heightPx));
    element.setAttribute(QStringLiteral("Font.Name"), QStringLiteral("Arial"));
    element.setAttribute(QStringLiteral("Font.Style"), QString::number(style));
}

// Position and size are in millimetres relative to the band. The font is set before the text, so a
// memo's attributes end with Text.
ReportElement *memo(ReportElement &band, const char *name, double leftMm, double topMm, double widthMm,
                    double heightMm, const QString &text, int fontPx, int fontStyle)
{
    ReportElement *m = add(band, "TfrxMemoView", {{"Name", QString::fromLatin1(name)},
                                                  {"Left", px(leftMm)},
                                                  {"Top", px(topMm)},
                                                  {"Width", px(widthMm)},
                                                  {"Height", px(heightMm)}});
    setFont(*m, fontPx, fontStyle);
    m->setAttribute(QStringLiteral("Text"), text);
    return m;
}

// Unlike memo(), the barcode's width is not converted from millimetres but computed as 103 * zoom
// with two decimals. A zoom of 1.2 gives "123.60" and a zoom of 1 gives "103.00". Zoom itself uses
// QString::number's default format, so 1.2 is written as "1.2".
ReportElement *ean13(ReportElement &band, const char *name, double leftMm, double topMm, double heightMm,
                     double zoom)
{
    ReportElement *b = add(band, "TfrxBarCodeView", {{"Name", QString::fromLatin1(name)},
                                                     {"Left", px(leftMm)},
                                                     {"Top", px(topMm)},
                                                     {"Width", QString::number(103 * zoom, 'f', 2)},
                                                     {"Height", px(heightMm)},
                                                     {"BarType", QStringLiteral("bcCodeEAN13")},
                                                     {"Expression", QStringLiteral("<frxDados.\"GTIN\">")},
                                                     {"Rotation", QStringLiteral("0")},
                                                     {"Text", QStringLiteral("7890000000000")},
                                                     {"WideBarRatio", QStringLiteral("2")},
                                                     {"Zoom", QString::number(zoom)}});
    setFont(*b, 11, 0);
    return b;
}

// A report whose only page has the given paper and margins and one data band over "frxDados".
struct Skeleton {
    report::Report report;
    // Null until build() runs, and afterwards the data band that memo() and ean13() add to.
    ReportElement *band = nullptr;
};

// Paper and margins are written as plain numbers, while band sizes go through px(). The band width
// is the paper less both margins: for A4 with 6 mm margins that is 198 mm, or "748.3469".
void build(Skeleton &s, const QString &name, double paperW, double paperH, double margin, double bandHeightMm,
           int columns = 1, double columnWidthMm = 0)
{
    s.report.clear();
    ReportElement &root = s.report.document();
    root.setAttribute(QStringLiteral("ReportOptions.Name"), name);
    // Drop the default page: ours has the label's own paper.
    for (size_t i = root.children().size(); i-- > 0;)
        if (root.children()[i]->className() == QLatin1String("TfrxReportPage"))
            root.takeChild(i);
    auto datasets = std::make_shared<ReportElement>(QStringLiteral("Datasets"));
    add(*datasets, "item", {{"DataSet", QStringLiteral("frxDados")}, {"DataSetName", QStringLiteral("frxDados")}});
    // Inserted at index 0 so the dataset list comes before the page added next.
    root.insertChild(0, datasets);

    ReportElement *page = add(root, "TfrxReportPage", {{"Name", QStringLiteral("Page1")},
                                                       {"PaperWidth", QString::number(paperW)},
                                                       {"PaperHeight", QString::number(paperH)},
                                                       {"PaperSize", QStringLiteral("256")},
                                                       {"LeftMargin", QString::number(margin)},
                                                       {"RightMargin", QString::number(margin)},
                                                       {"TopMargin", QString::number(margin)},
                                                       {"BottomMargin", QString::number(margin)}});
    s.band = add(*page, "TfrxMasterData", {{"Name", QStringLiteral("MasterData1")},
                                           {"Height", px(bandHeightMm)},
                                           {"Top", QStringLiteral("18.89765")},
                                           {"Width", px(paperW - 2 * margin)},
                                           {"DataSet", QStringLiteral("frxDados")},
                                           {"DataSetName", QStringLiteral("frxDados")},
                                           {"RowCount", QStringLiteral("0")}});
    // With the default columns of 1 no column attributes are written, and columnWidthMm is then
    // ignored.
    if (columns > 1) {
        s.band->setAttribute(QStringLiteral("Columns"), QString::number(columns));
        s.band->setAttribute(QStringLiteral("ColumnWidth"), px(columnWidthMm));
        s.band->setAttribute(QStringLiteral("ColumnGap"), QStringLiteral("0"));
    }
}

// The report is serialised into an in-memory byte array through a write-only QBuffer rather than a
// file.
QByteArray save(const report::Report &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    report.saveToStream(buffer);
    return bytes;
}

// Shared by the gondola and A4 layouts.
const QString Price = QStringLiteral("[FormatFloat('R$ ,0.00', <frxDados.\"VALOR_VENDA\">)]");

}  // namespace

QByteArray DemoLayouts::gondola()
{
    Skeleton s;
    // Zero margins and a band as tall as the 30 mm paper leave room for one label per page.
    build(s, QStringLiteral("Gôndola 100 x 30 mm"), 100, 30, 0, 30);
    memo(*s.band, "Descricao", 3, 1.5, 94, 9, QStringLiteral("[frxDados.\"DESCRICAO\"]"), 13, 1);
    // The price and the code line share the right half, from 50 to 97 mm. The barcode sits at 3
    // mm, to their left.
    ReportElement *price = memo(*s.band, "Preco", 50, 11, 47, 12, Price, 34, 1);
    price->setAttribute(QStringLiteral("HAlign"), QStringLiteral("haRight"));
    memo(*s.band, "Codigo", 50, 24, 47, 5, QStringLiteral("Cód. [frxDados.\"CODIGO\"]  [frxDados.\"UND\"]"), 11, 0)
        ->setAttribute(QStringLiteral("HAlign"), QStringLiteral("haRight"));
    ean13(*s.band, "EAN13", 3, 11, 18, 1.2);
    return save(s.report);
}

QByteArray DemoLayouts::a4Sheet()
{
    Skeleton s;
    // 3 columns of 66 mm and 7 rows of 40 mm inside 6 mm margins (198 x 280 of 198 x 285 mm).
    build(s, QStringLiteral("Folha A4 3 x 7"), 210, 297, 6, 40, 3, 66);
    memo(*s.band, "Descricao", 2, 2, 62, 10, QStringLiteral("[frxDados.\"DESCRICAO\"]"), 12, 1);
    memo(*s.band, "Preco", 2, 12, 62, 8, Price, 21, 1);
    ean13(*s.band, "EAN13", 2, 21, 17, 1);
    return save(s.report);
}

QByteArray DemoLayouts::promotionTag()
{
    Skeleton s;
    build(s, QStringLiteral("Preço promocional 60 x 40 mm"), 60, 40, 0, 40);
    memo(*s.band, "Descricao", 2, 2, 56, 9, QStringLiteral("[frxDados.\"DESCRICAO\"]"), 12, 1);
    // Crossed-out usual price only when a promotional one exists.
    memo(*s.band, "De", 2, 11, 56, 5,
         QStringLiteral("[IIF(<frxDados.\"VALOR_PROMOCAO\"> > 0, 'DE ' + FormatFloat('R$ ,0.00', "
                        "<frxDados.\"VALOR_VENDA\">), '')]"),
         12, 8);
    // Shows "POR" and the promotional price when VALOR_PROMOCAO is above zero. Otherwise it shows
    // only the usual VALOR_VENDA price.
    memo(*s.band, "Por", 2, 16, 56, 10,
         QStringLiteral("[IIF(<frxDados.\"VALOR_PROMOCAO\"> > 0, 'POR ' + FormatFloat('R$ ,0.00', "
                        "<frxDados.\"VALOR_PROMOCAO\">), FormatFloat('R$ ,0.00', <frxDados.\"VALOR_VENDA\">))]"),
         26, 1);
    ean13(*s.band, "EAN13", 2, 27, 12, 1);
    return save(s.report);
}

QList<DemoLayout> DemoLayouts::all()
{
    // Each call rebuilds all three layouts. The last record's layout is a default-constructed,
    // empty QByteArray.
    return {
        {QStringLiteral("GÔNDOLA 100 X 30 MM"),
         QStringLiteral("Uma etiqueta por página: descrição, preço em destaque e código de barras EAN-13."), gondola()},
        {QStringLiteral("FOLHA A4 3 X 7"),
         QStringLiteral("21 etiquetas por folha A4 (3 colunas, 7 linhas) com preço e EAN-13."), a4Sheet()},
        {QStringLiteral("PREÇO PROMOCIONAL 60 X 40 MM"),
         QStringLiteral("Mostra o preço promocional, com o preço normal riscado, quando o produto tem promoção."),
         promotionTag()},
        {QStringLiteral("SEM LAYOUT"),
         QStringLiteral("Registro ainda sem desenho: imprimir e visualizar ficam desligados."), QByteArray()},
    };
}
