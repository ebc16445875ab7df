// Preview and print of labels on a demo-like companion database (an embedded Firebird file with a
// generated catalogue and the demo layouts), with the modal windows answered by the test.
#include "DemoLayouts.h"
#include "FixtureDatabase.h"
#include "common/WindowsAlert.h"
#include "common/db/HelperDataSet.h"
#include "labels/LabelStore.h"
#include "printing/CatalogueFixture.h"
#include "printing/LabelPrintCommands.h"
#include "printing/ModalAnswerer.h"
#include "printing/PrintBatch.h"
#include "report/Report.h"
#include "report/ui/preview/PreviewPageView.h"
#include "report/ui/preview/PreviewWindow.h"

#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QImage>
#include <QLabel>
#include <memory>

namespace {

// Decodes every barcode of a PDF: pages rasterised at 300 dpi, then zbarimg. zbar reports equal
// symbols of one image once, so a sheet of labels is cut into its label cells first (cellMm and
// marginMm give the sheet's grid; an empty cell means one label per page).
QStringList decodeBarcodes(const QString &pdf, const QString &workDir, QSizeF cellMm = {}, double marginMm = 0)
{
    // Every millimetre size below is turned into pixels at this resolution by the px lambda. For
    // example, a 66 mm cell width gives int(66 * 300 / 25.4) = 779 px.
    constexpr int Dpi = 300;
    QProcess raster;
    // pdftoppm writes one PNG per page, with names that start with workDir + "/page". The
    // entryList filter below matches those names.
    raster.start(QStringLiteral("pdftoppm"), {"-r", QString::number(Dpi), "-png", pdf, workDir + "/page"});
    // The exit status is not checked. If rasterising fails, no page images exist and the function
    // returns an empty list.
    raster.waitForFinished(120000);
    QStringList images;
    for (const QString &name : QDir(workDir).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
        const QString path = workDir + "/" + name;
        // A default QSizeF() is invalid, so isEmpty() is true for it, and the whole page image is
        // handed to zbarimg as it stands.
        if (cellMm.isEmpty()) {
            images << path;
            continue;
        }
        const QImage page(path);
        auto px = [](double mm) { return int(mm * Dpi / 25.4); };
        // Cells are taken row by row while a cell's far edge stays inside the page in pixels. For
        // the A4 row (66 x 40 mm cells, 6 mm margin) the tops are 6, 46 … 246; 286 + 40 = 326 >
        // 297 stops. The lefts are 6, 72, 138; 204 + 66 = 270 > 210 stops. That gives 3 x 7 = 21
        // cells.
        for (double top = marginMm; px(top + cellMm.height()) <= page.height(); top += cellMm.height())
            for (double left = marginMm; px(left + cellMm.width()) <= page.width(); left += cellMm.width()) {
                // The cell name is the page path plus the whole-millimetre offsets, for example
                // "page-1.png-46-72.png". It is distinct for each cell and is not picked up by the
                // page listing, which was taken before any cell was saved.
                const QString cell = QStringLiteral("%1-%2-%3.png").arg(path).arg(int(top)).arg(int(left));
                page.copy(px(left), px(top), px(cellMm.width()), px(cellMm.height())).save(cell);
                images << cell;
            }
    }
    // With no images, zbarimg is not started at all, and the empty result makes the callers'
    // counts fail.
    if (images.isEmpty())
        return {};
    QProcess zbar;
    // All images go to a single zbarimg run. -q silences status lines and --raw prints only the
    // decoded data, one symbol per line.
    zbar.start(QStringLiteral("zbarimg"), QStringList{"-q", "--raw"} + images);
    zbar.waitForFinished(120000);
    // Empty lines are dropped. Each remaining entry is one decoded symbol, so codes.count(gtin) is
    // the number of labels found for that product.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// The database is created once per test case in initTestCase. init() rebuilds the catalogue, label
// store, batch, report and commands for every test, and cleanup() destroys them.
class TestLabelPrintCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nothingTickedShowsTheAlertAndStops();
    void labelWithoutLayoutStopsSilently();
    void previewShowsOneLabelPerCopy();
    void printGoesToThePrinterChosenInTheDialog();
    void unreadableLayoutIsReportedByTheEngine();
    void notWholeQuantityLeavesForTheErrorHandler();
    void a4SheetHoldsTwentyOneLabels_data();
    void a4SheetHoldsTwentyOneLabels();
    void demoLabelsScanBackToTheirProducts_data();
    void demoLabelsScanBackToTheirProducts();

private:
    void selectLabel(const QString &title);
    // Rows are read in list order, which is the order the fixture loaded the catalogue in, so
    // product(0) is the first product shown.
    QString product(int row) const { return m_fixture->list().value(row, ProductList::Codigo).toString(); }
    QString gtin(int row) const { return m_fixture->list().value(row, ProductList::Gtin).toString(); }

    // Holds the embedded database file, the lock folder and the PDFs printed by the tests, for the
    // whole test case.
    QTemporaryDir m_dir;
    TestDbParams m_params;
    std::unique_ptr<DbConnection> m_db;
    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<LabelStore> m_labels;
    std::unique_ptr<PrintBatch> m_batch;
    std::unique_ptr<report::Report> m_report;
    // Built over references to the catalogue, label store, batch and report, so cleanup() resets
    // it before any of those.
    std::unique_ptr<LabelPrintCommands> m_commands;
};

void TestLabelPrintCommands::initTestCase()
{
    // The embedded database is created with Firebird's tools, so the whole test case is skipped
    // when isql-fb is not on the path.
    if (QStandardPaths::findExecutable("isql-fb").isEmpty())
        QSKIP("isql-fb (Firebird) is not installed");
    // A lock folder of our own: the embedded engine then never waits on other programs' locks.
    QDir(m_dir.path()).mkdir("fblock");
    // The variable is set before the database is created, so every later connection in this
    // process uses the private lock folder.
    qputenv("FIREBIRD_LOCK", m_dir.filePath("fblock").toLocal8Bit());
    m_params = TestDatabases::createEmbedded(m_dir.filePath("DEMO.FDB"), FixtureHost::Bexor,
                                             TestDatabases::Content::Empty);
    m_db = std::make_unique<DbConnection>();
    m_params.applyTo(*m_db);
    // An empty database gets the Bexor schema and 60 generated products, enough for the rows up to
    // 17 used below.
    FixtureDatabase::fill(*m_db, FixtureHost::Bexor, SampleCatalogue::generatedProducts(60));
    LabelStore labels(*m_db);
    labels.doCarregaEtiquetas();
    QList<DemoLayout> rows = DemoLayouts::all();
    // An extra label whose layout bytes are plain text. unreadableLayoutIsReportedByTheEngine
    // selects it to make the engine fail on loading.
    rows.append({QStringLiteral("QUEBRADA"), QStringLiteral("Não é um layout"), QByteArray("isto não é um layout")});
    for (const DemoLayout &demo : rows) {
        labels.append();
        // The ID is taken from the store before posting, so each appended row gets the next free
        // ID.
        labels.setValue("ID", labels.doProximoId());
        labels.setValue("TITULO", demo.title);
        labels.setValue("DESCRICAO", demo.description);
        // A row with an empty layout keeps the layout column unset rather than storing empty
        // bytes.
        if (!demo.layout.isEmpty())
            labels.setValue("layout", demo.layout);
        labels.post();
    }
}

void TestLabelPrintCommands::cleanupTestCase()
{
    // The per-test objects use m_db, so they must go before the connection is released.
    cleanup();
    m_db.reset();
}

void TestLabelPrintCommands::init()
{
    // A fresh fixture loads the product list again and makes a new temporary folder current, so no
    // tick or quantity carries over between tests.
    m_fixture = std::make_unique<CatalogueFixture>(*m_db, m_params);
    m_labels = std::make_unique<LabelStore>(*m_db);
    m_labels->doCarregaEtiquetas();
    m_batch = std::make_unique<PrintBatch>();
    m_report = std::make_unique<report::Report>();
    // Created last, because it takes references to the four objects built above.
    m_commands = std::make_unique<LabelPrintCommands>(m_fixture->catalogue(), *m_labels, *m_batch, *m_report);
}

void TestLabelPrintCommands::cleanup()
{
    m_commands.reset();
    m_report.reset();
    m_batch.reset();
    m_labels.reset();
    m_fixture.reset();
}

void TestLabelPrintCommands::selectLabel(const QString &title)
{
    for (int row = 0; row < m_labels->recordCount(); ++row)
        if (m_labels->index(row).data(LabelStore::TitleRole).toString() == title) {
            m_labels->setCurrentRow(row);
            return;
        }
    QFAIL(qPrintable("no label " + title));
}

void TestLabelPrintCommands::nothingTickedShowsTheAlertAndStops()
{
    selectLabel("GÔNDOLA 100 X 30 MM");
    // A row already in the batch lets the test see that the command did not rebuild the batch: the
    // count must stay 1.
    std::array<QVariant, PrintBatch::FieldCount> earlier;
    m_batch->appendLabel(earlier);
    QString title, message;
    // The handler reads the alert's title and message before closing it through the alert's own
    // Fechar().
    ModalAnswerer answer([&](QWidget *w) {
        if (auto *alert = qobject_cast<TfrmWindowsAlert *>(w)) {
            title = alert->lblTitulo->text();
            message = alert->lblMensagem->toPlainText();
        }
        TfrmWindowsAlert::Fechar();
    });
    m_commands->btnPreVisualizarClick();
    QCOMPARE(answer.seen, QStringList({"TfrmWindowsAlert"}));
    QCOMPARE(title, QStringLiteral("ERRO"));
    QCOMPARE(message, QStringLiteral("Não existem registros selecionados !"));
    QCOMPARE(m_batch->recordCount(), 1);  // no batch build
    QCOMPARE(m_report->preparedPages().pageCount(), 0);  // no engine call
    // With nothing ticked, the command is expected to leave the cursor on the list's last record.
    QCOMPARE(m_fixture->list().currentRecord(), m_fixture->list().recordCount() - 1);
}

void TestLabelPrintCommands::labelWithoutLayoutStopsSilently()
{
    // Row 3 is ticked and the cursor is moved away to row 0, so the last assertion shows that the
    // command moved back to the ticked product.
    m_fixture->tick(product(3), 2);
    m_fixture->list().setCurrentRecord(0);
    selectLabel("SEM LAYOUT");
    QVERIFY(!m_labels->commandsEnabled());
    ModalAnswerer answer([](QWidget *w) { w->close(); });
    m_commands->btnImprimirEtiquetasClick();
    m_commands->btnPreVisualizarClick();
    // 120 ms covers at least two 50 ms polls, so a modal window opened by either click would have
    // been recorded in seen.
    QTest::qWait(120);
    QVERIFY(answer.seen.isEmpty());
    QCOMPARE(m_batch->recordCount(), 0);
    QCOMPARE(m_report->preparedPages().pageCount(), 0);
    QCOMPARE(m_fixture->list().currentRecord(), 3);  // left on the first ticked product
}

void TestLabelPrintCommands::previewShowsOneLabelPerCopy()
{
    m_fixture->tick(product(0), 2);
    m_fixture->tick(product(1), 1);
    // A quantity typed and not yet confirmed counts: the command posts it.
    m_fixture->list().setCurrentRecord(2);
    m_fixture->list().setValue(ProductList::Selecionado, 1);
    m_fixture->list().setValue(ProductList::Qtde, 2);
    QVERIFY(IsEditing(m_fixture->list()));
    selectLabel("GÔNDOLA 100 X 30 MM");
    int pages = -1;
    ModalAnswerer answer([&](QWidget *w) {
        auto *preview = qobject_cast<report::PreviewWindow *>(w);
        if (preview) {
            pages = preview->pageView()->pageCount();
            preview->resize(1100, 700);
            QTest::qWait(100);
            preview->grab().save(QStringLiteral(TAGMIRA_SCREENSHOTS "/labels-preview-gondola.png"));
        }
        w->close();
    });
    m_commands->btnPreVisualizarClick();
    QCOMPARE(answer.seen, QStringList({"report::PreviewWindow"}));
    // 2 + 1 + 2 copies = 5 labels, one per page on this layout.
    QCOMPARE(pages, 5);  // one label per page
    QCOMPARE(m_batch->recordCount(), 5);
    QCOMPARE(m_batch->value(0, PrintBatch::CODIGO).toString(), product(0));
    QCOMPARE(m_batch->value(1, PrintBatch::CODIGO).toString(), product(0));
    QCOMPARE(m_batch->value(2, PrintBatch::CODIGO).toString(), product(1));
    // Batch rows follow list order and copies: rows 0-1 are product 0, row 2 is product 1, rows
    // 3-4 are product 2.
    QCOMPARE(m_batch->value(4, PrintBatch::CODIGO).toString(), product(2));
    QCOMPARE(m_fixture->list().currentRecord(), 0);

    // Ticks and quantities survive: a second run gives the same labels.
    m_commands->btnPreVisualizarClick();
    QCOMPARE(m_report->preparedPages().pageCount(), 5);
}

void TestLabelPrintCommands::printGoesToThePrinterChosenInTheDialog()
{
    m_fixture->tick(product(0), 1);
    m_fixture->tick(product(1), 2);
    selectLabel("GÔNDOLA 100 X 30 MM");
    const QString pdf = m_dir.filePath("impressora.pdf");
    // Held by pointer so it can be destroyed before the cancelling answerer starts. Otherwise both
    // timers could handle the same dialog.
    auto answer = std::make_unique<ModalAnswerer>([&](QWidget *w) {
        if (auto *dialog = qobject_cast<QPrintDialog *>(w)) {
            // The user picks a file printer: what the dialog hands over to the engine.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            // Accepting through done() makes the dialog's exec() return Accepted, with the printer
            // set up as above.
            dialog->done(QDialog::Accepted);
        } else {
            w->close();
        }
    });
    m_commands->btnImprimirEtiquetasClick();
    QCOMPARE(answer->seen, QStringList({"QPrintDialog"}));
    answer.reset();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A real PDF starts with these five bytes.
    QVERIFY(file.read(5) == "%PDF-");
    QTemporaryDir pngs;
    const QStringList codes = decodeBarcodes(pdf, pngs.path());
    QCOMPARE(codes.count(gtin(0)), 1);
    // The printed copies must scan back as 1 and 2 barcodes of the two products' GTINs.
    QCOMPARE(codes.count(gtin(1)), 2);

    // Cancelling the dialog prints nothing and says nothing.
    QFile::remove(pdf);
    ModalAnswerer cancel([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    m_commands->btnImprimirEtiquetasClick();
    QCOMPARE(cancel.seen, QStringList({"QPrintDialog"}));
    QVERIFY(!QFile::exists(pdf));
    // 3 is the 1 + 2 copies of the earlier print; a cancelled dialog neither prints nor changes
    // the batch count.
    QCOMPARE(m_batch->recordCount(), 3);
}

void TestLabelPrintCommands::unreadableLayoutIsReportedByTheEngine()
{
    m_fixture->tick(product(0), 1);
    selectLabel("QUEBRADA");
    QString engineMessage;
    ModalAnswerer answer([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            engineMessage = box->text();
        w->close();
    });
    m_commands->btnPreVisualizarClick();
    // The engine says what is wrong; the command goes on to the preview with what it has.
    QVERIFY2(answer.seen.size() == 2 && answer.seen.first() == QLatin1String("QMessageBox")
                 && answer.seen.last() == QLatin1String("report::PreviewWindow"),
             qPrintable(answer.seen.join(",")));
    QVERIFY2(engineMessage.contains("layout"), qPrintable(engineMessage));
    // One tick with quantity 1 gives one batch row, even though its layout cannot be read.
    QCOMPARE(m_batch->recordCount(), 1);
}

void TestLabelPrintCommands::notWholeQuantityLeavesForTheErrorHandler()
{
    m_fixture->tick(product(0), 1);
    // 2.5 is not a whole number of copies. The batch build throws, and the click passes the
    // exception on instead of opening any window.
    m_fixture->tick(product(1), 2.5);
    selectLabel("GÔNDOLA 100 X 30 MM");
    ModalAnswerer answer([](QWidget *w) { w->close(); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_commands->btnImprimirEtiquetasClick());
    QTest::qWait(120);
    QVERIFY(answer.seen.isEmpty());  // no print dialog, no preview
    QCOMPARE(m_report->preparedPages().pageCount(), 0);
}

void TestLabelPrintCommands::a4SheetHoldsTwentyOneLabels_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    // 21 copies fill one 3 x 7 sheet exactly; the 22nd copy needs a second page.
    QTest::newRow("21") << 21 << 1;
    QTest::newRow("22") << 22 << 2;
}

void TestLabelPrintCommands::a4SheetHoldsTwentyOneLabels()
{
    QFETCH(int, copies);
    QFETCH(int, pages);
    m_fixture->tick(product(0), copies);
    selectLabel("FOLHA A4 3 X 7");
    ModalAnswerer answer([](QWidget *w) { w->close(); });
    m_commands->btnPreVisualizarClick();
    QCOMPARE(m_report->preparedPages().pageCount(), pages);
}

void TestLabelPrintCommands::demoLabelsScanBackToTheirProducts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QSizeF>("cellMm");  // the sheet's label cells; empty: one label per page
    QTest::addColumn<double>("marginMm");
    QTest::newRow("gondola") << QStringLiteral("GÔNDOLA 100 X 30 MM") << QSizeF() << 0.0;
    // Cells of 66 x 40 mm from a 6 mm margin cut each page into the sheet's 21 label cells before
    // decoding.
    QTest::newRow("a4-3x7") << QStringLiteral("FOLHA A4 3 X 7") << QSizeF(66, 40) << 6.0;
    QTest::newRow("promotion") << QStringLiteral("PREÇO PROMOCIONAL 60 X 40 MM") << QSizeF() << 0.0;
}

// From end to end: three products ticked with 2, 1 and 3 copies, previewed, exported to PDF
// from the preview, and every barcode of the PDF decoded by zbarimg.
void TestLabelPrintCommands::demoLabelsScanBackToTheirProducts()
{
    QFETCH(QString, label);
    QFETCH(QSizeF, cellMm);
    QFETCH(double, marginMm);
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("zbarimg or pdftoppm missing");
    // Three products at these list rows, with 2, 1 and 3 copies: 6 labels in all.
    const QList<int> rows = {4, 9, 17};
    const QList<int> copies = {2, 1, 3};
    for (int i = 0; i < rows.size(); ++i)
        m_fixture->tick(product(rows[i]), copies[i]);
    selectLabel(label);
    // The data tag goes into the file name, so each data row writes its own PDF.
    const QString pdf = m_dir.filePath(QStringLiteral("e2e-%1.pdf").arg(QTest::currentDataTag()));
    bool exported = false;
    ModalAnswerer answer([&](QWidget *w) {
        if (auto *preview = qobject_cast<report::PreviewWindow *>(w))
            exported = preview->exportPdf(pdf);
        w->close();
    });
    m_commands->btnPreVisualizarClick();
    QVERIFY(exported);
    QCOMPARE(m_batch->recordCount(), 6);

    QTemporaryDir pngs;
    const QStringList codes = decodeBarcodes(pdf, pngs.path(), cellMm, marginMm);
    // Every one of the 6 labels must yield exactly one symbol. On the A4 sheet this depends on the
    // cell cutting, because the labels share a page.
    QCOMPARE(codes.size(), 6);
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(codes.count(gtin(rows[i])) == copies[i], qPrintable(gtin(rows[i]) + " in " + codes.join(",")));
}

QTEST_MAIN(TestLabelPrintCommands)
#include "tst_LabelPrintCommands.moc"
