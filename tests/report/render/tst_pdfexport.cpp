// PDF export checked from outside with poppler's tools: version, document information,
// viewer preferences, exact page sizes, embedded fonts, and barcodes that still scan.
#include "RenderFixtures.h"
#include "report/output/PdfExporter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::element;

class PdfExport : public QObject
{
    Q_OBJECT
  private slots:
    void writesPdf17WithInfoAndViewerPreferences();
    void pageSizesAreExact_data();
    void pageSizesAreExact();
    void contentStaysAtTheTopLeftOfTheExactPage();
    void updateIsValidForQpdf();
    void barcodesScanFromThePdf();
    void overwritesAndCancels();
    void reportsBadBarcodes();
};

// Runs a tool, discards its error output and returns its standard output as UTF-8 after waiting up
// to one minute.
static QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Output and error output of a tool; poppler reports damaged files on stderr and carries on.
static QPair<QString, QString> runWithErrors(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns the trimmed value of the first "name:" line, or an empty string when no line has that
// name.
static QString field(const QString &pdfinfo, const QString &name)
{
    for (const QString &line : pdfinfo.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// Builds a label page from a bold 16 px Arial memo holding the name and an EAN-13 barcode holding
// ean as prepared text. The rects are in 96-dpi pixels.
static report::PreparedPage labelPage(QSizeF mm, const QString &name, const QString &ean)
{
    report::PreparedPage page;
    page.paperSizeMm = mm;
    page.objects.push_back(
        {element(
             "TfrxMemoView",
             {{"Font.Name", "Arial"}, {"Font.Height", "-16"}, {"Font.Style", "1"}, {"ParentFont", "False"}}),
         QRectF(8, 8, 220, 24), name, nullptr});
    page.objects.push_back({element("TfrxBarCodeView", {{"BarType", "bcCodeEAN13"}, {"Zoom", "1,5"}}),
                            QRectF(8, 40, 170, 70), ean, nullptr});
    return page;
}

// Exports three copies of one label page. It then checks, with pdfinfo, the raw bytes, pdffonts
// and pdftotext, that the PDF is version 1.7, unencrypted and carries the given title and fixed
// author and subject. It also checks that the viewer preferences are set, that there is no outline
// and that the text is embedded as real text.
void PdfExport::writesPdf17WithInfoAndViewerPreferences()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    report::PdfExportSettings settings;
    settings.title = QStringLiteral("Etiquetas de preço");
    report::PdfExporter exporter(settings);
    const auto page = labelPage(QSizeF(63.5, 38.1), QStringLiteral("Café Pilão 500 g"), "789123456789");
    // exportPages takes a page count, a function that returns the page for an index, and the
    // output path. On false, errorString tells why.
    QVERIFY2(exporter.exportPages(
                 3, [&](int) { return page; }, path),
             qPrintable(exporter.errorString()));

    const QString info = run("pdfinfo", {path});
    QCOMPARE(field(info, "PDF version"), QStringLiteral("1.7"));
    QCOMPARE(field(info, "Author"), QStringLiteral("FastReport"));
    QCOMPARE(field(info, "Subject"), QStringLiteral("FastReport PDF export"));
    QCOMPARE(field(info, "Title"), settings.title);
    QCOMPARE(field(info, "Pages"), QStringLiteral("3"));
    QCOMPARE(field(info, "Encrypted"), QStringLiteral("no"));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-1.7"));
    QVERIFY(bytes.contains("/ViewerPreferences << /HideToolbar false /HideMenubar false /HideWindowUI false "
                           "/FitWindow false /CenterWindow false /PrintScaling /None >>"));
    QVERIFY(!bytes.contains("/Outlines"));

    // Every font is embedded (pdffonts column "emb").
    const QStringList fonts = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString &line : fonts)
        QVERIFY2(line.split(' ', Qt::SkipEmptyParts).value(line.split(' ', Qt::SkipEmptyParts).size() - 5) ==
                     "yes",
                 qPrintable(line));
    // The text is real text, accents included.
    QVERIFY(run("pdftotext", {path, "-"}).contains(QStringLiteral("Café Pilão 500 g")));
}

// Page `page`'s box from `pdfinfo -box`: x0, y0, x1, y1 in points.
static QList<double> box(const QString &info, int page, const char *name)
{
    QList<double> values;
    // pdfinfo -box right-aligns the page number in four columns, so page 1 is looked up as "Page
    // 1 MediaBox".
    const QString line = field(info, QStringLiteral("Page %1 %2").arg(page, 4).arg(QLatin1String(name)));
    for (const QString &v : line.split(' ', Qt::SkipEmptyParts))
        values.append(v.toDouble());
    return values;
}

static constexpr double pointsPerMm = 72 / 25.4;

void PdfExport::pageSizesAreExact_data()
{
    QTest::addColumn<QSizeF>("mm");
    QTest::addColumn<QSizeF>("points");
    // Points are mm·72/25.4. For example 210 mm is 595.28 pt and 63.5 mm is exactly 180 pt.
    QTest::newRow("A4 portrait") << QSizeF(210, 297) << QSizeF(595.28, 841.89);
    QTest::newRow("A4 landscape") << QSizeF(297, 210) << QSizeF(841.89, 595.28);
    QTest::newRow("label 100 x 30") << QSizeF(100, 30) << QSizeF(283.46, 85.04);
    QTest::newRow("label 63.5 x 38.1") << QSizeF(63.5, 38.1) << QSizeF(180.0, 108.0);
}

void PdfExport::pageSizesAreExact()
{
    QFETCH(QSizeF, mm);
    QFETCH(QSizeF, points);
    QTemporaryDir dir;
    const QString path = dir.filePath("size.pdf");
    report::PdfExporter exporter;
    // Pages of other sizes around it: each page keeps its own paper (50 x 25 mm = 141.73 x 70.87 pt).
    const QSizeF other(50, 25);
    const QSizeF otherPoints(141.73, 70.87);
    // Two sizes are mixed in an uneven order, so each page must carry its own size rather than the
    // first page's.
    const QList<QSizeF> sizes{mm, other, mm, other, other};
    QVERIFY2(exporter.exportPages(
                 sizes.size(), [&](int i) { return labelPage(sizes.at(i), "x", "789123456789"); }, path),
             qPrintable(exporter.errorString()));
    const auto [info, errors] = runWithErrors("pdfinfo", {"-box", "-f", "1", "-l", "5", path});
    // pdfinfo keeps going on damaged files, so empty error output is checked separately.
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    for (int page = 1; page <= sizes.size(); ++page) {
        const QSizeF expected = sizes.at(page - 1) == mm ? points : otherPoints;
        const QList<double> media = box(info, page, "MediaBox");
        QCOMPARE(media.size(), 4);
        QVERIFY2(qAbs(media[2] - media[0] - expected.width()) < 0.01 &&
                     qAbs(media[3] - media[1] - expected.height()) < 0.01,
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(info)));
        // Qt draws from the top of its box rounded to whole points; the exact box keeps that top.
        QCOMPARE(media[0], 0.0);
        // The top edge is the height rounded to whole points and x0 stays 0, so the bottom edge
        // absorbs the fraction. For A4 portrait the top is at 842 and the bottom at about 0.11.
        QCOMPARE(media[3], double(qRound(expected.height())));
        QCOMPARE(box(info, page, "CropBox"), media);
    }
}

void PdfExport::contentStaysAtTheTopLeftOfTheExactPage()
{
    // 35.4507 mm = 100.49 pt: Qt's box is 100 pt high, so a box anchored at the bottom instead of
    // the top would move everything by half a point (4 px at 600 dpi). The width rounds up.
    const QSizeF mm(70.4, 35.4507);
    report::PreparedPage page;
    page.paperSizeMm = mm;
    // Black filled shapes give crisp ink for measuring positions in the raster.
    const auto black = element("TfrxShapeView", {{"Fill.BackColor", "0"}, {"Frame.Color", "536870911"}});
    const double pxPerMm = 96 / 25.4;
    // A 10 mm square 5 mm from the top-left corner, and one filling the bottom-right corner.
    page.objects.push_back(
        {black, QRectF(5 * pxPerMm, 5 * pxPerMm, 10 * pxPerMm, 10 * pxPerMm), {}, nullptr});
    page.objects.push_back(
        {black,
         QRectF((mm.width() - 10) * pxPerMm, (mm.height() - 10) * pxPerMm, 10 * pxPerMm, 10 * pxPerMm),
         {},
         nullptr});
    QTemporaryDir dir;
    const QString path = dir.filePath("place.pdf");
    report::PdfExporter exporter;
    QVERIFY(exporter.exportPages(
        1, [&](int) { return page; }, path));
    // Rasterises at 600 dpi, where a half-point shift would be about 4 px and far outside the 1.5
    // px tolerance.
    const auto [out, errors] = runWithErrors("pdftoppm", {"-r", "600", "-png", path, dir.filePath("page")});
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    const QImage image(dir.filePath("page-1.png"));
    QVERIFY(!image.isNull());
    // At 600 dpi one mm is 23.62 px, so the squares are expected from about 118 px to 354 px. Here
    // right() and bottom() are inclusive, hence the +1.
    const double pxPerMmOut = 600 / 25.4;
    QVERIFY2(qAbs(image.width() - mm.width() * pxPerMmOut) <= 1 &&
                 qAbs(image.height() - mm.height() * pxPerMmOut) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    const QRect topLeft = fixtures::inkBounds(image, QRect(0, 0, image.width() / 2, image.height() / 2));
    const double at5 = 5 * pxPerMmOut, at15 = 15 * pxPerMmOut;
    QVERIFY2(qAbs(topLeft.left() - at5) <= 1.5 && qAbs(topLeft.top() - at5) <= 1.5 &&
                 qAbs(topLeft.right() + 1 - at15) <= 1.5 && qAbs(topLeft.bottom() + 1 - at15) <= 1.5,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(topLeft.x())
                            .arg(topLeft.y())
                            .arg(topLeft.width())
                            .arg(topLeft.height())));
    // The bottom-right square reaches the page's edges: nothing cut off, no white strip (the last
    // row and column are partly covered, so they may come out light grey).
    const QRect bottomRight = fixtures::inkBounds(
        image, QRect(image.width() / 2, image.height() / 2, image.width() / 2 + 1, image.height() / 2 + 1));
    QVERIFY(bottomRight.right() >= image.width() - 2);
    QVERIFY(bottomRight.bottom() >= image.height() - 2);
    QVERIFY(qAbs(bottomRight.left() - (mm.width() - 10) * pxPerMmOut) <= 1.5);
    QVERIFY(qAbs(bottomRight.top() - (mm.height() - 10) * pxPerMmOut) <= 1.5);
}

// qpdf --check must find neither errors nor warnings in a seven-page file whose pages alternate
// between A4 and 100 x 30 mm.
void PdfExport::updateIsValidForQpdf()
{
    if (QStandardPaths::findExecutable("qpdf").isEmpty())
        QSKIP("qpdf not installed (apt-get install qpdf)");
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.pdf");
    report::PdfExporter exporter;
    QVERIFY(exporter.exportPages(
        7, [&](int i) { return labelPage(i % 2 ? QSizeF(100, 30) : QSizeF(210, 297), "x", "789123456789"); },
        path));
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    QVERIFY(qpdf.waitForFinished(60000));
    const QString output = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    // Exit code 0 = no errors and no warnings (3 = warnings, 2 = errors).
    QVERIFY2(qpdf.exitCode() == 0 && output.contains("No syntax or stream encoding errors"),
             qPrintable(output));
    QVERIFY2(!output.contains("WARNING", Qt::CaseInsensitive), qPrintable(output));
    const auto [text, errors] = runWithErrors("pdftotext", {path, "-"});
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    // pdftotext ends each page with a form feed, so seven pages give seven of them.
    QCOMPARE(text.count(QLatin1Char('\f')), 7);
}

void PdfExport::barcodesScanFromThePdf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("codes.pdf");
    report::PdfExporter exporter;
    QVERIFY(exporter.exportPages(
        1, [&](int) { return labelPage(QSizeF(63.5, 38.1), "Arroz", "7896004004259"); }, path));
    // pdftoppm names the single page's image page-1.png.
    run("pdftoppm", {"-r", "300", "-png", path, dir.filePath("page")});
    QCOMPARE(fixtures::zbarFile(dir.filePath("page-1.png")), QStringList{"EAN-13:7896004004259"});
    // Bars are vector rectangles, not a picture.
    QVERIFY(!run("pdfimages", {"-list", path}).contains("image"));
}

// The first export replaces an existing non-PDF file. The progress callback gets done and total
// after each page and must return true for the export to go on.
void PdfExport::overwritesAndCancels()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("same.pdf");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    report::PdfExporter exporter;
    QList<int> progress;
    exporter.setProgress([&](int done, int total) {
        progress.append(done);
        return total == 4;
    });
    const auto page = labelPage(QSizeF(60, 40), "x", "789123456789");
    QVERIFY(exporter.exportPages(
        4, [&](int) { return page; }, path));
    // Progress is reported once per page, after it is written, from 1 up to the total.
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(field(run("pdfinfo", {path}), "Pages"), QStringLiteral("4"));

    // Cancelled from the progress callback: the existing file stays, no temporary is left.
    progress.clear();
    // Returning false once two pages are done stops the export, which then returns false and sets
    // cancelled().
    exporter.setProgress([&](int done, int) {
        progress.append(done);
        return done < 2;
    });
    QVERIFY(!exporter.exportPages(
        5, [&](int) { return page; }, path));
    QVERIFY(exporter.cancelled());
    QCOMPARE(progress, (QList<int>{1, 2}));
    QCOMPARE(field(run("pdfinfo", {path}), "Pages"), QStringLiteral("4"));
    // Hidden files are listed too, so a dot-named temporary left behind would also fail the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"same.pdf"});
}

void PdfExport::reportsBadBarcodes()
{
    QTemporaryDir dir;
    report::PdfExporter exporter;
    // Page 0 gets twelve digits and a computed check digit, and page 1 gets a wrong final 0 where
    // 5 is due. The export must still succeed and report exactly one message for the bad page.
    QVERIFY(exporter.exportPages(
        2, [&](int i) { return labelPage(QSizeF(60, 40), "x", i ? "7891234567890" : "789123456789"); },
        dir.filePath("bad.pdf")));
    QCOMPARE(exporter.messages().size(), 1);
    QVERIFY(exporter.messages().first().contains(QStringLiteral("dígito verificador inválido")));
}

QTEST_MAIN(PdfExport)
#include "tst_pdfexport.moc"
