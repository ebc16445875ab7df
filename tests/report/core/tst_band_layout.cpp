// Band layout: where prepared objects land on which page, for small layouts of our own:
// label sheets with band columns, one label per page, page columns, titles, headers,
// footers, groups, child bands, RowCount, StartNewPage, filters, Visible, page objects,
// barcode values, and the messages for what is not run or not supplied.
#include "report/Report.h"
#include "report/document/Units.h"
#include "report/engine/MemoryDataset.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace
{

// Sizes written as n * mm are pixels; plain numbers in memo() and band() calls are already pixels.
constexpr double mm = Units::PxPerMm;

QString num(double v)
{
    // Numbers are written with a comma decimal separator, the same form the layouts below write as
    // "7,2" and "718,1107".
    return Units::formatNumber(v, QLatin1Char(','));
}

// A layout with one page (paper and margins in mm) holding `bands`.
QByteArray layout(const QString &bands,
                  const QString &pageAttributes = "PaperWidth=\"210\" PaperHeight=\"297\" "
                                                  "LeftMargin=\"10\" RightMargin=\"10\" "
                                                  "TopMargin=\"10\" BottomMargin=\"10\"",
                  const QString &rootAttributes = {})
{
    // The report root takes rootAttributes, such as a script. It holds a data page plus one report
    // page named Page1, which takes the paper attributes and the bands.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport %1>\n"
               "<TfrxDataPage Name=\"Data\" Height=\"1000\" Left=\"0\" Top=\"0\" Width=\"1000\"/>\n"
               "<TfrxReportPage Name=\"Page1\" %2>\n%3\n</TfrxReportPage>\n</TfrxReport>\n")
        .arg(rootAttributes, pageAttributes, bands)
        .toUtf8();
}

QString memo(const QString &name, const QString &text, double left = 0, double top = 0, double width = 100,
             double height = 20, const QString &extra = {})
{
    // The text is HTML-escaped, and CR and LF become character references, so multi-line text
    // survives as an XML attribute.
    return QStringLiteral(
               "<TfrxMemoView Name=\"%1\" Left=\"%2\" Top=\"%3\" Width=\"%4\" Height=\"%5\" %6 Text=\"%7\"/>")
        .arg(name, num(left), num(top), num(width), num(height), extra,
             text.toHtmlEscaped().replace("\r", "&#13;").replace("\n", "&#10;"));
}

QString band(const QString &cls, const QString &name, double top, double height, const QString &attributes,
             const QString &children)
{
    // Every band starts at Left 0 and is 718,1107 px wide; only its vertical place, height, class
    // and attributes vary.
    return QStringLiteral("<%1 Name=\"%2\" Top=\"%3\" Height=\"%4\" Left=\"0\" Width=\"718,1107\" %5>%6</%1>")
        .arg(cls, name, num(top), num(height), attributes, children);
}

// Codes run 1..count. Groups cycle by index, so 5 rows over {A, A, B} give A, A, B, A, A. Every
// row has the same GTIN.
std::unique_ptr<MemoryDataset> products(int count, const QStringList &groups = {})
{
    auto ds =
        std::make_unique<MemoryDataset>("frxDados", QStringList{"CODIGO", "DESCRICAO", "GRUPO", "GTIN"});
    for (int i = 0; i < count; ++i)
        ds->appendRow({QString::number(i + 1), QStringLiteral("Produto %1").arg(i + 1),
                       groups.isEmpty() ? QString() : groups[i % groups.size()], QString("7891234567895")});
    return ds;
}

// Prepared copies the pages and messages out, because the Report that made them is destroyed when
// prepare() returns.
struct Prepared {
    std::vector<PreparedPage> pages;
    QStringList messages;
    // Objects of a given component name on page `page`, in output order.
    std::vector<PreparedObject> named(int page, const QString &name) const
    {
        std::vector<PreparedObject> out;
        for (const auto &o : pages.at(size_t(page)).objects)
            if (o.source && o.source->name() == name)
                out.push_back(o);
        return out;
    }
    QStringList texts(int page) const
    {
        QStringList out;
        for (const auto &o : pages.at(size_t(page)).objects)
            out.append(o.text);
        return out;
    }
};

Prepared prepare(const QByteArray &xml, std::vector<ReportDataset *> datasets = {})
{
    Report report;
    report.setShowMessages(false);
    QByteArray bytes = xml;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // A failed load only logs a warning. Preparing still runs, so the messages tests can read what
    // the engine reports.
    if (!report.loadFromStream(in))
        qWarning() << report.messages();
    // The datasets stay owned by the caller and must outlive this call.
    for (auto *ds : datasets)
        report.addDataset(ds);
    report.prepareReport();
    Prepared p;
    for (int i = 0; i < report.preparedPages().pageCount(); ++i)
        p.pages.push_back(report.preparedPages().page(i));
    p.messages = report.messages();
    return p;
}

bool near(double a, double b)
{
    // Positions are compared within 0.01 px, to allow for rounding in the millimetre-to-pixel
    // conversion.
    return qAbs(a - b) < 0.01;
}

} // namespace

class TestBandLayout : public QObject
{
    Q_OBJECT
  private slots:
    void labelSheetWithBandColumns();
    void oneLabelPerPage();
    void pageColumnsFillDownThenAcross();
    void titleHeadersFootersAndSummary();
    void groupsAndChildBands();
    void aggregatesPerGroupAndReport();
    void rowCountFilterVisibleStartNewPage();
    void objectsOnThePageRepeat();
    void pageBoundToADataset();
    void barcodeValues();
    void alignInsideBandColumns();
    void stretchedBandGrowsWithText();
    void messagesForWhatIsNotRun();
    void inheritedLayoutWithItsParent();
};

void TestBandLayout::labelSheetWithBandColumns()
{
    // 3 x 7 labels of 63.5 x 38.1 mm on A4, 7.2 mm side and 15.1 mm top margins, 2.5 mm gap.
    const QString data =
        band("TfrxMasterData", "Labels", 20, 38.1 * mm,
             QStringLiteral("Columns=\"3\" ColumnWidth=\"%1\" ColumnGap=\"%2\" DataSetName=\"frxDados\"")
                 .arg(num(63.5 * mm), num(2.5 * mm)),
             memo("Name", "[frxDados.\"DESCRICAO\"]", 5, 4, 200, 20));
    // 22 records on a sheet of 21 labels: 21 on page one and 1 on page two.
    auto ds = products(22);
    const Prepared p = prepare(layout(data, "PaperWidth=\"210\" PaperHeight=\"297\" LeftMargin=\"7,2\" "
                                            "RightMargin=\"7,2\" TopMargin=\"15,1\" BottomMargin=\"15,1\""),
                               {ds.get()});
    QCOMPARE(int(p.pages.size()), 2);
    const auto first = p.named(0, "Name");
    QCOMPARE(int(first.size()), 21);
    QCOMPARE(int(p.named(1, "Name").size()), 1);
    // Across, then down.
    QVERIFY(near(first[0].rect.left(), 7.2 * mm + 5));
    QVERIFY(near(first[0].rect.top(), 15.1 * mm + 4));
    QVERIFY(near(first[1].rect.left(), (7.2 + 63.5 + 2.5) * mm + 5));
    // The column pitch is width plus gap, 63.5 + 2.5 = 66 mm, so the third column starts at 7.2 +
    // 132 mm.
    QVERIFY(near(first[2].rect.left(), (7.2 + 2 * 66.0) * mm + 5));
    QVERIFY(near(first[3].rect.left(), 7.2 * mm + 5));
    // Record index 3 wraps to column 0 of the second row, one 38.1 mm band height lower.
    QVERIFY(near(first[3].rect.top(), (15.1 + 38.1) * mm + 4));
    // Index 20 is column 0 of the seventh row, 6 band heights below the top margin.
    QVERIFY(near(first[20].rect.top(), (15.1 + 6 * 38.1) * mm + 4));
    QCOMPARE(first[20].text, QStringLiteral("Produto 21"));
    QCOMPARE(p.named(1, "Name")[0].text, QStringLiteral("Produto 22"));
    // The next page starts again at the top margin.
    QVERIFY(near(p.named(1, "Name")[0].rect.top(), 15.1 * mm + 4));
    QCOMPARE(p.pages[0].paperSizeMm, QSizeF(210, 297));
}

void TestBandLayout::oneLabelPerPage()
{
    // The page is the label: 40 x 25 mm, no margins, one record per page.
    const QString data = band("TfrxMasterData", "Label", 20, 25 * mm, "DataSetName=\"frxDados\"",
                              memo("Code", "[frxDados.\"CODIGO\"]", 3, 2, 80, 15));
    // The 25 mm band fills the 40 x 25 mm page exactly, so the 3 records give 3 pages.
    auto ds = products(3);
    const Prepared p =
        prepare(layout(data, "PaperWidth=\"40\" PaperHeight=\"25\" PaperSize=\"256\" LeftMargin=\"0\" "
                             "RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\""),
                {ds.get()});
    QCOMPARE(int(p.pages.size()), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(p.pages[size_t(i)].paperSizeMm, QSizeF(40, 25));
        const auto code = p.named(i, "Code");
        QCOMPARE(int(code.size()), 1);
        QCOMPARE(code[0].text, QString::number(i + 1));
        // With no margins, the memo sits at its own 3, 2 px offset on each page.
        QVERIFY(near(code[0].rect.left(), 3) && near(code[0].rect.top(), 2));
    }
}

void TestBandLayout::pageColumnsFillDownThenAcross()
{
    // Two page columns at 0 and 100 mm; a 100 mm high printable area takes 5 rows of 20 mm.
    const QString data = band("TfrxMasterData", "Row", 20, 20 * mm, "DataSetName=\"frxDados\"",
                              memo("Code", "[frxDados.\"CODIGO\"]"));
    // 12 records, 5 rows per column and 2 columns per page: 10 records on page one, and page two
    // starts with record 11.
    auto ds = products(12);
    const Prepared p =
        prepare(layout(data, "PaperWidth=\"210\" PaperHeight=\"120\" LeftMargin=\"5\" RightMargin=\"5\" "
                             "TopMargin=\"10\" BottomMargin=\"10\" Columns=\"2\" ColumnWidth=\"95\" "
                             "ColumnPositions.Text=\"0&#13;&#10;100\""),
                {ds.get()});
    QCOMPARE(int(p.pages.size()), 2);
    const auto codes = p.named(0, "Code");
    QCOMPARE(int(codes.size()), 10);
    // Record 5 is the last row of the first column, 4 rows of 20 mm below the 10 mm top margin.
    QVERIFY(near(codes[4].rect.left(), 5 * mm) && near(codes[4].rect.top(), (10 + 4 * 20) * mm));
    // Record 6 starts the second column, 100 mm right of the 5 mm left margin, back at the top.
    QVERIFY(near(codes[5].rect.left(), 105 * mm) && near(codes[5].rect.top(), 10 * mm));
    QCOMPARE(codes[5].text, QStringLiteral("6"));
    QCOMPARE(p.named(1, "Code")[0].text, QStringLiteral("11"));
}

void TestBandLayout::titleHeadersFootersAndSummary()
{
    // Printable height 100 mm: title 10, page header 10, page footer 10 at the bottom.
    const QString bands =
        band("TfrxReportTitle", "Title", 0, 10 * mm, {}, memo("T", "Relatório")) +
        band("TfrxPageHeader", "PH", 50, 10 * mm, {}, memo("PHm", "Cabeçalho [Page#]")) +
        band("TfrxHeader", "H", 100, 10 * mm, {}, memo("Hm", "Colunas")) +
        band("TfrxMasterData", "MD", 150, 20 * mm, "DataSetName=\"frxDados\"",
             memo("Dm", "[frxDados.\"CODIGO\"]")) +
        band("TfrxFooter", "F", 200, 10 * mm, {}, memo("Fm", "Fim da lista")) +
        band("TfrxReportSummary", "S", 250, 10 * mm, {}, memo("Sm", "Resumo")) +
        band("TfrxPageFooter", "PF", 300, 10 * mm, {}, memo("PFm", "Página [Page#] de [TotalPages#]"));
    auto ds = products(4);
    const Prepared p =
        prepare(layout(bands, "PaperWidth=\"100\" PaperHeight=\"120\" LeftMargin=\"0\" RightMargin=\"0\" "
                              "TopMargin=\"10\" BottomMargin=\"10\""),
                {ds.get()});
    QCOMPARE(int(p.pages.size()), 2);
    // Page 1: title, page header, header, 3 rows (30+60 = 90 > 80 available for a 4th), footer at bottom.
    QCOMPARE(p.texts(0),
             QStringList({"Relatório", "Cabeçalho 1", "Colunas", "1", "2", "3", "Página 1 de 2"}));
    // Title at the 10 mm top margin, page header at 20 mm, column header at 30 mm, so the first
    // data row is at 40 mm.
    QVERIFY(near(p.named(0, "T")[0].rect.top(), 10 * mm));
    QVERIFY(near(p.named(0, "PHm")[0].rect.top(), 20 * mm));
    QVERIFY(near(p.named(0, "Dm")[0].rect.top(), 40 * mm));
    // The page footer sits at the bottom of the printable area: 120 - 10 mm margin - 10 mm footer
    // = 100 mm.
    QVERIFY(near(p.named(0, "PFm")[0].rect.top(), 100 * mm));
    // The second page repeats only the page header, not the title or the column header. The footer
    // and summary follow the last record.
    QCOMPARE(p.texts(1), QStringList({"Cabeçalho 2", "4", "Fim da lista", "Resumo", "Página 2 de 2"}));
    QVERIFY(near(p.named(1, "Dm")[0].rect.top(), 20 * mm));
}

void TestBandLayout::groupsAndChildBands()
{
    // The condition names GRUPO with &#34; quotes; a new group starts whenever its value changes
    // from one record to the next.
    const QString bands =
        band("TfrxGroupHeader", "GH", 10, 10 * mm, "Condition=\"frxDados.&#34;GRUPO&#34;\"",
             memo("GHm", "Grupo [frxDados.\"GRUPO\"]")) +
        band("TfrxMasterData", "MD", 50, 10 * mm, "DataSetName=\"frxDados\" Child=\"Extra\"",
             memo("Dm", "[frxDados.\"CODIGO\"]")) +
        band("TfrxGroupFooter", "GF", 100, 10 * mm, {}, memo("GFm", "Fim [frxDados.\"GRUPO\"]")) +
        band("TfrxChild", "Extra", 150, 5 * mm, {}, memo("Cm", "+[Line#]"));
    auto ds = products(3, {"A", "A", "B"});
    const Prepared p = prepare(layout(bands), {ds.get()});
    QCOMPARE(int(p.pages.size()), 1);
    // Line# goes on counting across groups, 1 to 3, rather than restarting at "Grupo B".
    QCOMPARE(p.texts(0),
             QStringList({"Grupo A", "1", "+1", "2", "+2", "Fim A", "Grupo B", "3", "+3", "Fim B"}));
    // The child band sits right below its data band.
    const auto rows = p.named(0, "Dm");
    const auto children = p.named(0, "Cm");
    // Each child band is placed one data band height, 10 mm, below its data row.
    QVERIFY(near(children[0].rect.top(), rows[0].rect.top() + 10 * mm));
}

void TestBandLayout::aggregatesPerGroupAndReport()
{
    // Groups follow the rows as given: codes 1..5 in groups A, A, B, A, A make three groups.
    const QString bands =
        band("TfrxGroupHeader", "GH", 10, 10 * mm, "Condition=\"frxDados.&#34;GRUPO&#34;\"", {}) +
        band("TfrxMasterData", "MD", 50, 10 * mm, "DataSetName=\"frxDados\"",
             memo("Running", "[SUM(<frxDados.\"CODIGO\">, MD)]")) +
        band("TfrxGroupFooter", "GF", 100, 10 * mm, {},
             memo("GroupSum", "[SUM(<frxDados.\"CODIGO\">, MD)]/[COUNT(MD)]")) +
        band("TfrxReportSummary", "S", 150, 10 * mm, {},
             memo("Total", "[SUM(<frxDados.\"CODIGO\"> * 2, MD) #n%2.2n] [AVG(<frxDados.\"CODIGO\">, MD)]"));
    // Codes 1..5 in groups A, A, B, A, A give three groups: {1, 2}, {3}, {4, 5}. Their sums and
    // counts are 3/2, 3/1 and 9/2.
    auto ds = products(5, {"A", "A", "B"}); // groups A A B A A
    const Prepared p = prepare(layout(bands), {ds.get()});
    QCOMPARE(int(p.pages.size()), 1);
    QStringList sums;
    for (const auto &o : p.named(0, "GroupSum"))
        sums.append(o.text);
    QCOMPARE(sums, QStringList({"3/2", "3/1", "9/2"}));
    // At the second record the running sum is 1 + 2 = 3.
    QCOMPARE(p.named(0, "Running")[1].text, QStringLiteral("3")); // includes its own record
    // SUM(code * 2) = 2 * 15 = 30, formatted with two decimals and a comma; AVG = 15 / 5 = 3.
    QCOMPARE(p.named(0, "Total")[0].text, QStringLiteral("30,00 3"));
}

void TestBandLayout::rowCountFilterVisibleStartNewPage()
{
    // RowCount without a dataset prints the band N times.
    Prepared p =
        prepare(layout(band("TfrxMasterData", "MD", 10, 10 * mm, "RowCount=\"3\"", memo("M", "x[Line#]"))));
    QCOMPARE(p.texts(0), QStringList({"x1", "x2", "x3"}));

    // Filter, an invisible object, and a new page for every record.
    auto ds = products(4);
    const QString bands = band("TfrxMasterData", "MD", 10, 10 * mm,
                               "DataSetName=\"frxDados\" StartNewPage=\"True\" "
                               "Filter=\"&#60;frxDados.&#34;CODIGO&#34;&#62; &#60;&#62; '2'\"",
                               memo("Shown", "[frxDados.\"CODIGO\"]") +
                                   memo("Hidden", "secret", 0, 0, 10, 10, "Visible=\"False\""));
    // The filter excludes code 2 and StartNewPage puts each remaining record on its own page, so 3
    // pages show 1, 3 and 4. The hidden memo prints on none of them.
    p = prepare(layout(bands), {ds.get()});
    QCOMPARE(int(p.pages.size()), 3);
    QCOMPARE(p.texts(0), QStringList({"1"}));
    QCOMPARE(p.texts(1), QStringList({"3"}));
    QCOMPARE(p.texts(2), QStringList({"4"}));

    // An invisible band prints nothing, but its child can be asked to print anyway.
    p = prepare(layout(band("TfrxMasterData", "MD", 10, 10 * mm,
                            "RowCount=\"1\" Visible=\"False\" Child=\"C\" PrintChildIfInvisible=\"True\"",
                            memo("M", "band")) +
                       band("TfrxChild", "C", 50, 10 * mm, {}, memo("CM", "child"))));
    QCOMPARE(p.texts(0), QStringList({"child"}));
    // The child takes the invisible band's place, at the 10 mm top margin.
    QVERIFY(near(p.named(0, "CM")[0].rect.top(), 10 * mm));

    // Child bands naming each other are cut instead of printing forever.
    p = prepare(
        layout(band("TfrxMasterData", "MD", 10, 10 * mm, "RowCount=\"1\" Child=\"C1\"", memo("M", "m")) +
               band("TfrxChild", "C1", 50, 10 * mm, "Child=\"C2\"", memo("A", "a")) +
               band("TfrxChild", "C2", 90, 10 * mm, "Child=\"C1\"", memo("B", "b"))));
    QVERIFY2(!p.messages.filter("ciclo").isEmpty(), qPrintable(p.messages.join('\n')));
    // The C1 -> C2 -> C1 loop is cut after at most three bands' worth of text, and a message
    // containing "ciclo" is reported.
    QVERIFY(p.texts(0).size() <= 3);
}

void TestBandLayout::objectsOnThePageRepeat()
{
    auto ds = products(3);
    const QString content =
        memo("OnPage", "Folha [Page#]", 0, 5, 100, 20) +
        band("TfrxMasterData", "MD", 10, 10 * mm, "DataSetName=\"frxDados\" StartNewPage=\"True\"",
             memo("M", "[frxDados.\"CODIGO\"]"));
    const Prepared p = prepare(layout(content), {ds.get()});
    QCOMPARE(int(p.pages.size()), 3);
    for (int i = 0; i < 3; ++i) {
        const auto o = p.named(i, "OnPage");
        QCOMPARE(int(o.size()), 1);
        QCOMPARE(o[0].text, QStringLiteral("Folha %1").arg(i + 1));
        // The memo's top of 5 px is measured from the 10 mm top margin, and the memo is repeated
        // on each of the 3 pages.
        QVERIFY(near(o[0].rect.top(), 10 * mm + 5)); // page coordinates start inside the margins
    }
}

void TestBandLayout::pageBoundToADataset()
{
    // The whole page runs once per record of its dataset.
    auto ds = products(3);
    // The page names a dataset, so the whole page, title included, is produced once per record: 3
    // records give 3 pages.
    const Prepared p =
        prepare(layout(band("TfrxReportTitle", "T", 10, 10 * mm, {}, memo("M", "[frxDados.\"DESCRICAO\"]")),
                       "PaperWidth=\"100\" PaperHeight=\"50\" DataSetName=\"frxDados\""),
                {ds.get()});
    QCOMPARE(int(p.pages.size()), 3);
    QCOMPARE(p.texts(2), QStringList({"Produto 3"}));
}

void TestBandLayout::barcodeValues()
{
    // DataField wins over Expression, Expression over Text; 2D codes carry HexData (UTF-16LE).
    const QString objects =
        "<TfrxBarCodeView Name=\"ByField\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"50\" "
        "BarType=\"bcCodeEAN13\" "
        "DataField=\"GTIN\" DataSetName=\"frxDados\" Expression=\"&#60;frxDados.&#34;CODIGO&#34;&#62;\" "
        "Text=\"12345678\"/>"
        "<TfrxBarCodeView Name=\"ByExpression\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"50\" "
        "Expression=\"'99' + &#60;frxDados.&#34;CODIGO&#34;&#62;\" Text=\"12345678\"/>"
        "<TfrxBarCodeView Name=\"ByText\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"50\" "
        "Text=\"12345678\"/>"
        "<TfrxBarCodeView Name=\"ByTextExpression\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"50\" "
        "Text=\"&#60;frxDados.&#34;CODIGO&#34;&#62;\"/>"
        "<TfrxBarcode2DView Name=\"QR\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"100\" "
        "BarType=\"bcCodeQR\" "
        "HexData=\"4F00E1000A00\"/>";
    auto ds = products(1);
    const Prepared p = prepare(
        layout(band("TfrxMasterData", "MD", 10, 30 * mm, "DataSetName=\"frxDados\"", objects)), {ds.get()});
    // DataField is set, so the GTIN field is used, and the Expression and Text on the same object
    // are ignored.
    QCOMPARE(p.named(0, "ByField")[0].text, QStringLiteral("7891234567895"));
    // The expression is evaluated: '99' joined with code "1" gives "991".
    QCOMPARE(p.named(0, "ByExpression")[0].text, QStringLiteral("991"));
    QCOMPARE(p.named(0, "ByText")[0].text, QStringLiteral("12345678"));
    // A Text that holds an expression in angle brackets is evaluated, so it gives code "1".
    QCOMPARE(p.named(0, "ByTextExpression")[0].text, QStringLiteral("1"));
    // The expected text comes from the QR object's HexData alone; there is no dataset field or
    // expression on it.
    QCOMPARE(p.named(0, "QR")[0].text, QStringLiteral("Oá\n"));
}

void TestBandLayout::alignInsideBandColumns()
{
    // Two rows in two 200 px columns with a 10 px gap put the second record at 210 px right of the
    // left margin.
    const QString data = band("TfrxMasterData", "MD", 10, 10 * mm,
                              "RowCount=\"2\" Columns=\"2\" ColumnWidth=\"200\" ColumnGap=\"10\"",
                              memo("Wide", "w", 50, 0, 20, 10, "Align=\"baWidth\"") +
                                  memo("Right", "r", 0, 0, 30, 10, "Align=\"baRight\""));
    const Prepared p = prepare(layout(data));
    const auto wide = p.named(0, "Wide");
    const auto right = p.named(0, "Right");
    // baWidth stretches the memo over its column's whole 200 px width, starting at that column's
    // left edge.
    QVERIFY(near(wide[1].rect.left(), 10 * mm + 210) && near(wide[1].rect.width(), 200));
    // baRight moves the 30 px memo so its right edge meets the first column's right edge at 200
    // px.
    QVERIFY(near(right[0].rect.right(), 10 * mm + 200));
}

void TestBandLayout::stretchedBandGrowsWithText()
{
    // Five lines in a memo 20 px high: the memo, the band and what lies below grow with it.
    const QString bands = band("TfrxMasterData", "MD", 10, 60, "RowCount=\"2\" Stretched=\"True\"",
                               memo("Long", "um\r\ndois\r\ntrês\r\nquatro\r\ncinco", 0, 10, 200, 20,
                                    "StretchMode=\"smActualHeight\"") +
                                   memo("Below", "abaixo", 0, 35, 100, 20) +
                                   memo("Fixed", "fixo", 120, 35, 50, 20, "ShiftMode=\"smDontShift\""));
    const Prepared p = prepare(layout(bands));
    const auto longMemo = p.named(0, "Long");
    const auto below = p.named(0, "Below");
    const auto fixed = p.named(0, "Fixed");
    QCOMPARE(longMemo[0].text.count('\n'), 4);
    const double growth = longMemo[0].rect.height() - 20;
    // Four extra lines at no less than 11 px each make more than 44 px of growth.
    QVERIFY2(growth > 4 * 11, qPrintable(QString::number(growth))); // at least four more 13 px lines
    // Below starts under the growing memo, so it moves down by the growth; Fixed uses smDontShift
    // and stays at 35 px.
    QVERIFY(near(below[0].rect.top(), 10 * mm + 35 + growth));
    QVERIFY(near(fixed[0].rect.top(), 10 * mm + 35));
    // The second record starts one grown band height, 60 px plus the growth, below the first.
    QVERIFY(near(longMemo[1].rect.top(), longMemo[0].rect.top() + 60 + growth)); // the next record
}

void TestBandLayout::messagesForWhatIsNotRun()
{
    // This band names a dataset that is not supplied and a script handler for OnBeforePrint; the
    // engine runs neither.
    const QString bands = band("TfrxMasterData", "MD", 10, 10 * mm,
                               "DataSetName=\"Clientes\" OnBeforePrint=\"MDOnBeforePrint\"", memo("M", "x"));
    const Prepared p = prepare(layout(
        bands, "PaperWidth=\"210\" PaperHeight=\"297\"",
        "ScriptText.Text=\"procedure MDOnBeforePrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;  "
        "Memo1.Visible := False;&#13;&#10;end;&#13;&#10;&#13;&#10;begin&#13;&#10;&#13;&#10;end.\""));
    // The unrun script produces exactly one message, and that message names the handler.
    QVERIFY2(p.messages.filter("script").size() == 1, qPrintable(p.messages.join('\n')));
    QVERIFY(p.messages.filter("script")[0].contains("MDOnBeforePrint"));
    QVERIFY2(p.messages.filter("\"Clientes\" não foi fornecido").size() >= 1,
             qPrintable(p.messages.join('\n')));
    // With no records, preparing still yields a single empty page.
    QCOMPARE(int(p.pages.size()), 1); // an empty page, as the engine prints with no records

    // The empty script of every new layout is no script at all.
    const Prepared quiet = prepare(layout(
        band("TfrxMasterData", "MD", 10, 10, "RowCount=\"1\"", memo("M", "x")),
        "PaperWidth=\"210\" PaperHeight=\"297\"", "ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\""));
    QVERIFY2(quiet.messages.isEmpty(), qPrintable(quiet.messages.join('\n')));
}

void TestBandLayout::inheritedLayoutWithItsParent()
{
    // The parent is written beside the child because the child names it by its bare file name.
    QTemporaryDir dir;
    QFile parent(dir.filePath("Base.fr3"));
    QVERIFY(parent.open(QIODevice::WriteOnly));
    parent.write(
        layout(band("TfrxReportTitle", "Title1", 10, 10 * mm, {}, memo("Memo1", "Base")) +
               band("TfrxMasterData", "MasterData1", 50, 10 * mm, "RowCount=\"1\"", memo("Memo2", "linha"))));
    parent.close();
    QFile child(dir.filePath("Child.fr3"));
    QVERIFY(child.open(QIODevice::WriteOnly));
    child.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<inherited ParentReport=\"Base.fr3\">\n"
                "  <inherited Name=\"Page1\">\n    <inherited Name=\"Title1\">\n"
                "      <inherited Name=\"Memo1\" Text=\"Filho\"/>\n    </inherited>\n"
                "    <inherited Name=\"MasterData1\" RowCount=\"2\">\n"
                "      <TfrxMemoView Name=\"Novo\" Left=\"200\" Top=\"0\" Width=\"50\" Height=\"20\" "
                "Text=\"novo\"/>\n"
                "    </inherited>\n  </inherited>\n</inherited>\n");
    child.close();

    Report report;
    report.setShowMessages(false);
    QVERIFY(report.loadFromFile(child.fileName()));
    QVERIFY(report.prepareReport());
    QVERIFY2(report.messages().isEmpty(), qPrintable(report.messages().join('\n')));
    QStringList texts;
    for (const auto &o : report.preparedPages().page(0).objects)
        texts.append(o.text);
    // The title's memo is overridden to "Filho". MasterData1's RowCount goes from 1 to 2 and gains
    // the "Novo" memo, so "linha" and "novo" print twice.
    QCOMPARE(texts, QStringList({"Filho", "linha", "novo", "linha", "novo"}));
    // The document itself stays the child's own delta, so it saves back unchanged.
    QCOMPARE(report.document().className(), QStringLiteral("inherited"));
}

QTEST_MAIN(TestBandLayout)
#include "tst_band_layout.moc"
