// Printing through the shared painter, with the layout's print settings; printed into PDF
// files (no print server here) and read back with pdfinfo.
#include "RenderFixtures.h"
#include "report/output/ReportPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using fixtures::element;

// Four 100 x 50 mm pages are printed into PDF files. pdfinfo counts the pages, and pdftotext reads
// back each "Página N" to recover the print order.
class ReportPrinterTest : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void printsWithoutDialog_data();
    void printsWithoutDialog();
    void cancellingTheDialogPrintsNothing();
    void dialogDefaults();
    void storedPrinterMissingIsAnError();

  private:
    report::PreparedReport m_report;
};

// Returns -1 when the output has no "Pages:" line, for example if the file is missing, so a failed
// print shows up as a count mismatch.
static int pdfPages(const QString &path)
{
    QProcess p;
    p.start("pdfinfo", {path});
    p.waitForFinished();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void ReportPrinterTest::initTestCase()
{
    // Four pages: "Página N" and a code on each.
    for (int i = 0; i < 4; ++i) {
        report::PreparedPage page;
        page.paperSizeMm = QSizeF(100, 50);
        // This memo text is what pdftotext later finds to establish the order.
        page.objects.push_back({element("TfrxMemoView", {}), QRectF(10, 10, 200, 20),
                                QStringLiteral("Página %1").arg(i + 1), nullptr});
        page.objects.push_back({element("TfrxBarCodeView", {{"BarType", "bcCode128"}, {"Zoom", "2"}}),
                                QRectF(10, 40, 300, 100), QStringLiteral("P%1").arg(i + 1), nullptr});
        m_report.addPage(page);
    }
}

void ReportPrinterTest::printsWithoutDialog_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("pageNumbers");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("order"); // page numbers as printed
    // Page count is copies times selected pages: 2 x 4 gives 8. Collated repeats the whole set,
    // uncollated repeats each page in place, "2-3" is a range and "1,4" is a list.
    QTest::newRow("defaults: all pages once") << 1 << true << "" << 4 << "1 2 3 4";
    QTest::newRow("two copies collated") << 2 << true << "" << 8 << "1 2 3 4 1 2 3 4";
    QTest::newRow("two copies uncollated") << 2 << false << "" << 8 << "1 1 2 2 3 3 4 4";
    QTest::newRow("page range") << 1 << true << "2-3" << 2 << "2 3";
    QTest::newRow("page list") << 1 << true << "1,4" << 2 << "1 4";
}

void ReportPrinterTest::printsWithoutDialog()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, pageNumbers);
    QFETCH(int, pages);
    QFETCH(QString, order);
    report::PrintSettings settings;
    // With no dialog, print runs unattended, and the output file name sends it to PDF.
    settings.showDialog = false;
    settings.copies = copies;
    settings.collate = collate;
    settings.pageNumbers = pageNumbers;
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    report::ReportPrinter printer(m_report, settings);
    printer.setOutputFileName(path);
    QVERIFY2(printer.print(), qPrintable(printer.errorString()));
    QCOMPARE(pdfPages(path), pages);
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    text.waitForFinished();
    QStringList printed;
    // globalMatch walks the text in document order, so the joined captures are the printed
    // sequence.
    for (const auto &m :
         QRegularExpression("Página (\\d+)").globalMatch(QString::fromUtf8(text.readAllStandardOutput())))
        printed.append(m.captured(1));
    QCOMPARE(printed.join(' '), order);
}

void ReportPrinterTest::cancellingTheDialogPrintsNothing()
{
    report::PrintSettings settings; // defaults: the dialog is shown
    QTemporaryDir dir;
    const QString path = dir.filePath("never.pdf");
    report::ReportPrinter printer(m_report, settings);
    printer.setOutputFileName(path);
    bool sawDialog = false;
    // The timer fires inside the modal loop of the dialog that print opens, and rejects it.
    QTimer::singleShot(200, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            sawDialog = true;
            dialog->reject();
        }
    });
    QVERIFY(!printer.print());
    QVERIFY(sawDialog);
    QVERIFY(printer.cancelled());
    // Cancelling must not leave even an empty file behind.
    QVERIFY(!QFile::exists(path));
}

void ReportPrinterTest::dialogDefaults()
{
    // What the dialog opens with when the layout stores nothing: default printer, one copy,
    // collated, all pages.
    report::ReportPrinter printer(m_report, report::PrintSettings{});
    QPrinter qprinter;
    // configure copies the settings into the QPrinter. pagesToPrint then yields 0-based page
    // indices.
    printer.configure(qprinter);
    QCOMPARE(qprinter.copyCount(), 1);
    QVERIFY(qprinter.collateCopies());
    QCOMPARE(qprinter.printRange(), QPrinter::AllPages);
    QCOMPARE(printer.pagesToPrint(qprinter), (QList<int>{0, 1, 2, 3}));
    report::PrintSettings odd;
    odd.pages = report::PrintSettings::Pages::Odd;
    odd.reverse = true;
    report::ReportPrinter oddPrinter(m_report, odd);
    QPrinter q2;
    oddPrinter.configure(q2);
    // Odd selects pages 1 and 3 (indices 0 and 2), and reverse lists them last first, giving {2,
    // 0}.
    QCOMPARE(oddPrinter.pagesToPrint(q2), (QList<int>{2, 0}));
}

void ReportPrinterTest::storedPrinterMissingIsAnError()
{
    // This only holds on a machine with no printers, where the stored name cannot resolve.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("printers are installed here; this checks the machine without any");
    report::PrintSettings settings;
    settings.showDialog = false;
    settings.printer = QStringLiteral("Zebra da loja");
    report::ReportPrinter printer(m_report, settings);
    QVERIFY(!printer.print());
    // A missing printer must report an error string rather than look like a user cancel.
    QVERIFY(!printer.cancelled());
    QVERIFY(!printer.errorString().isEmpty());
}

QTEST_MAIN(ReportPrinterTest)
#include "tst_reportprinter.moc"
