// Prepared pages: read back the same whether they stay in memory or went to the
// temporary file past the memory budget; saved and opened again as a prepared report
// file with their source objects; a long label run keeps memory flat.
#include "report/Report.h"
#include "report/document/LayoutReader.h"
#include "report/engine/SyntheticDataset.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace
{

// Builds a minimal layout whose master data band MD holds a memo A and a barcode B, which serve as
// the sources of every generated object.
std::shared_ptr<const ReportElement> sampleDocument()
{
    return LayoutReader::read("<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MD\">"
                              "<TfrxMemoView Name=\"A\" Text=\"[x]\"/><TfrxBarCodeView Name=\"B\"/>"
                              "</TfrxMasterData></TfrxReportPage></TfrxReport>");
}

// Builds a page purely from its index i, so an expected page can be rebuilt at any time for
// comparison. Paper width cycles through 40, 41 and 42 mm, and odd pages are landscape.
PreparedPage makePage(const std::shared_ptr<const ReportElement> &doc, int i)
{
    PreparedPage page;
    page.paperSizeMm = QSizeF(40 + i % 3, 25);
    page.landscape = i % 2;
    // Goes from the document to its first page and then to that page's first band; this relies on
    // the shape built by sampleDocument.
    const auto &band = doc->children()[0]->children()[0];
    for (int k = 0; k < 2; ++k) {
        PreparedObject o;
        o.source = band->children()[size_t(k)];
        o.rect = QRectF(i, k * 10.5, 100, 20);
        // The non-ASCII characters check that text survives the trip to the spill file and to a
        // saved file.
        o.text = QStringLiteral("página %1 objeto %2 çã").arg(i).arg(k);
        // Only the barcode on every fifth page (0, 5, 10, …) carries a 100-byte payload filled
        // with char(i), so both a missing payload and a present one are checked.
        if (k == 1 && i % 5 == 0)
            o.data = std::make_shared<const QByteArray>(QByteArray(100, char(i)));
        page.objects.push_back(o);
    }
    return page;
}

// Sources are compared by name only: pages read back from disk or from a file point at elements
// that may be different objects from the ones used to build them.
void comparePages(const PreparedPage &a, const PreparedPage &b)
{
    QCOMPARE(a.paperSizeMm, b.paperSizeMm);
    QCOMPARE(a.landscape, b.landscape);
    QCOMPARE(a.objects.size(), b.objects.size());
    for (size_t k = 0; k < a.objects.size(); ++k) {
        QCOMPARE(a.objects[k].rect, b.objects[k].rect);
        QCOMPARE(a.objects[k].text, b.objects[k].text);
        QVERIFY(b.objects[k].source);
        QCOMPARE(a.objects[k].source->name(), b.objects[k].source->name());
        QCOMPARE(bool(a.objects[k].data), bool(b.objects[k].data));
        if (a.objects[k].data)
            QCOMPARE(*a.objects[k].data, *b.objects[k].data);
    }
}

// Returns the resident memory in kB from the VmRSS line of the Linux status file, or −1 when the
// file cannot be opened or has no such line.
qint64 residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class TestPreparedReport : public QObject
{
    Q_OBJECT
  private slots:
    void spillKeepsPagesIntact_data();
    void spillKeepsPagesIntact();
    void saveAndOpenPreparedFile();
    void openRefusesOtherFiles();
    void longLabelRunStaysFlat();
};

void TestPreparedReport::spillKeepsPagesIntact_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("spilled");
    // A budget of 64 MiB keeps all 200 pages in memory, while 4 KiB forces the pages out to the
    // temporary file.
    QTest::newRow("in memory") << qint64(64 * 1024 * 1024) << false;
    QTest::newRow("on disk") << qint64(4 * 1024) << true;
}

void TestPreparedReport::spillKeepsPagesIntact()
{
    QFETCH(qint64, budget);
    QFETCH(bool, spilled);
    const auto doc = sampleDocument();
    PreparedReport report;
    report.setMemoryBudget(budget);
    report.setDocument(doc);
    for (int i = 0; i < 200; ++i)
        report.addPage(makePage(doc, i));
    QCOMPARE(report.isSpilledToDisk(), spilled);
    QCOMPARE(report.pageCount(), 200);
    // Random order, repeated reads.
    for (int i : {0, 199, 57, 57, 3, 120})
        comparePages(makePage(doc, i), report.page(i));
    // Index 200 is past the last page and gives an empty page, not an error.
    QCOMPARE(report.page(200).objects.size(), size_t(0));
    report.clear();
    QCOMPARE(report.pageCount(), 0);
}

void TestPreparedReport::saveAndOpenPreparedFile()
{
    const auto doc = sampleDocument();
    PreparedReport report;
    // With an 8 KiB budget, saving must gather pages from both memory and the spill file.
    report.setMemoryBudget(8 * 1024); // part in memory, part on disk
    report.setDocument(doc);
    for (int i = 0; i < 30; ++i)
        report.addPage(makePage(doc, i));
    QTemporaryDir dir;
    const QString path = dir.filePath("labels.tgp");
    QString error;
    QVERIFY2(report.saveToFile(path, &error), qPrintable(error));

    PreparedReport opened;
    QVERIFY2(opened.loadFromFile(path, &error), qPrintable(error));
    QCOMPARE(opened.pageCount(), 30);
    // The layout is stored in the prepared file alongside the pages.
    QVERIFY(opened.document()->sameTree(*doc));
    for (int i = 0; i < 30; ++i)
        comparePages(makePage(doc, i), opened.page(i));
    // Sources point into the opened document, whose parents are intact (fonts inherit through them).
    const auto source = opened.page(3).objects[0].source;
    QVERIFY(source->parent() && source->parent()->name() == "MD");
}

void TestPreparedReport::openRefusesOtherFiles()
{
    QTemporaryDir dir;
    QFile other(dir.filePath("layout.fr3"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("<TfrxReport/>");
    other.close();
    PreparedReport report;
    // The existing page is there to show that a failed load leaves the report as it was.
    report.addPage(PreparedPage{QSizeF(10, 10), false, Qt::white, {}});
    QString error;
    QVERIFY(!report.loadFromFile(other.fileName(), &error));
    QVERIFY2(error.contains("não é um relatório preparado"), qPrintable(error));
    QCOMPARE(report.pageCount(), 1); // left as it was
    // A path that does not exist is refused as well.
    QVERIFY(!report.loadFromFile(dir.filePath("missing.tgp"), &error));
}

// The page is 297 − 2 × 15.1 = 266.8 mm high, and a band of 144 px is 38.1 mm, so 7 rows fit; with
// 3 columns that gives 21 labels per page. 100,000 labels then need ⌈100000 / 21⌉ = 4762 pages,
// and the last page holds 100000 % 21 = 19 labels.
void TestPreparedReport::longLabelRunStaysFlat()
{
    // 100,000 labels of 3 x 7 on A4: the pages go to disk and memory stays bounded.
    QByteArray layout =
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"210\" PaperHeight=\"297\" "
        "LeftMargin=\"7,2\" RightMargin=\"7,2\" TopMargin=\"15,1\" BottomMargin=\"15,1\">"
        "<TfrxMasterData Name=\"MD\" Height=\"144\" Columns=\"3\" ColumnWidth=\"240\" ColumnGap=\"9,45\" "
        "DataSetName=\"frxDados\">"
        "<TfrxMemoView Name=\"N\" Left=\"4\" Top=\"4\" Width=\"230\" Height=\"20\" "
        "Text=\"[frxDados.&#34;DESCRICAO&#34;]\"/>"
        "<TfrxMemoView Name=\"P\" Left=\"4\" Top=\"30\" Width=\"230\" Height=\"30\" HAlign=\"haRight\" "
        "DisplayFormat.FormatStr=\"%2.2m\" DisplayFormat.Kind=\"fkNumeric\" "
        "Text=\"[frxDados.&#34;VALOR_VENDA&#34;]\"/>"
        "<TfrxBarCodeView Name=\"B\" Left=\"4\" Top=\"64\" Width=\"151\" Height=\"64\" "
        "BarType=\"bcCodeEAN13\" DataSetName=\"frxDados\" DataField=\"GTIN\"/>"
        "</TfrxMasterData></TfrxReportPage></TfrxReport>";
    Report report;
    report.setShowMessages(false);
    QBuffer in(&layout);
    in.open(QIODevice::ReadOnly);
    QVERIFY(report.loadFromStream(in));
    SyntheticDataset data("frxDados", {"DESCRICAO", "VALOR_VENDA", "GTIN"}, 100000);
    report.addDataset(&data);
    // Memory is sampled just before and just after preparing, so the growth measured is what the
    // prepared pages and the engine keep.
    const qint64 before = residentKb();
    QVERIFY(report.prepareReport());
    const qint64 after = residentKb();
    QCOMPARE(report.preparedPages().pageCount(), (100000 + 20) / 21);
    QVERIFY(report.preparedPages().isSpilledToDisk());
    const PreparedPage last = report.preparedPages().page(report.preparedPages().pageCount() - 1);
    // Each label has three objects, so the last page holds 19 × 3 = 57.
    QCOMPARE(last.objects.size(), size_t(3 * (100000 % 21)));
    // The last page starts at record 99999 − 19 + 1 = 99981, and its first object is that record's
    // description.
    QCOMPARE(last.objects[0].text, data.value(99999 - 100000 % 21 + 1, "DESCRICAO").toString());
    qInfo("resident memory grew by %lld KB while preparing 100,000 labels", after - before);
    // The bound is 100 × 1024 kB, about 100 MB of growth.
    QVERIFY2(after - before < 100 * 1024, qPrintable(QString::number(after - before)));
}

QTEST_MAIN(TestPreparedReport)
#include "tst_prepared_report.moc"
