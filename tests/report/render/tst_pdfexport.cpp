// PDF export checked from outside with poppler's tools: version, document information,
// viewer preferences, exact page sizes, embedded fonts, and barcodes that still scan.
#include "RenderFixtures.h"
#include "report/output/PdfExporter.h"

#include <QProcess>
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
    void barcodesScanFromThePdf();
    void overwritesAndCancels();
    void reportsBadBarcodes();
};

static QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

static QString field(const QString &pdfinfo, const QString &name)
{
    for (const QString &line : pdfinfo.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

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

void PdfExport::writesPdf17WithInfoAndViewerPreferences()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    report::PdfExportSettings settings;
    settings.title = QStringLiteral("Etiquetas de preço");
    report::PdfExporter exporter(settings);
    const auto page = labelPage(QSizeF(63.5, 38.1), QStringLiteral("Café Pilão 500 g"), "789123456789");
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

void PdfExport::pageSizesAreExact_data()
{
    QTest::addColumn<QSizeF>("mm");
    QTest::newRow("A4 portrait") << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << QSizeF(297, 210);
    QTest::newRow("label 100 x 30") << QSizeF(100, 30);
    QTest::newRow("label 63.5 x 38.1") << QSizeF(63.5, 38.1);
}

void PdfExport::pageSizesAreExact()
{
    QFETCH(QSizeF, mm);
    QTemporaryDir dir;
    const QString path = dir.filePath("size.pdf");
    report::PdfExporter exporter;
    // A second page of another size: each page keeps its own paper.
    const QSizeF other(50, 25);
    QVERIFY(exporter.exportPages(
        2, [&](int i) { return labelPage(i == 0 ? mm : other, "x", "789123456789"); }, path));
    const QString info = run("pdfinfo", {"-f", "1", "-l", "2", path});
    auto expect = [](QSizeF s) {
        return QStringLiteral("%1 x %2 pts")
            .arg(qRound(s.width() * 72 / 25.4))
            .arg(qRound(s.height() * 72 / 25.4));
    };
    QVERIFY2(field(info, "Page    1 size").startsWith(expect(mm)), qPrintable(info));
    QVERIFY2(field(info, "Page    2 size").startsWith(expect(other)), qPrintable(info));
}

void PdfExport::barcodesScanFromThePdf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("codes.pdf");
    report::PdfExporter exporter;
    QVERIFY(exporter.exportPages(
        1, [&](int) { return labelPage(QSizeF(63.5, 38.1), "Arroz", "7896004004259"); }, path));
    run("pdftoppm", {"-r", "300", "-png", path, dir.filePath("page")});
    QCOMPARE(fixtures::zbarFile(dir.filePath("page-1.png")), QStringList{"EAN-13:7896004004259"});
    // Bars are vector rectangles, not a picture.
    QVERIFY(!run("pdfimages", {"-list", path}).contains("image"));
}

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
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(field(run("pdfinfo", {path}), "Pages"), QStringLiteral("4"));

    // Cancelled from the progress callback: the existing file stays, no temporary is left.
    progress.clear();
    exporter.setProgress([&](int done, int) {
        progress.append(done);
        return done < 2;
    });
    QVERIFY(!exporter.exportPages(
        5, [&](int) { return page; }, path));
    QVERIFY(exporter.cancelled());
    QCOMPARE(progress, (QList<int>{1, 2}));
    QCOMPARE(field(run("pdfinfo", {path}), "Pages"), QStringLiteral("4"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"same.pdf"});
}

void PdfExport::reportsBadBarcodes()
{
    QTemporaryDir dir;
    report::PdfExporter exporter;
    QVERIFY(exporter.exportPages(
        2, [&](int i) { return labelPage(QSizeF(60, 40), "x", i ? "7891234567890" : "789123456789"); },
        dir.filePath("bad.pdf")));
    QCOMPARE(exporter.messages().size(), 1);
    QVERIFY(exporter.messages().first().contains(QStringLiteral("dígito verificador inválido")));
}

QTEST_MAIN(PdfExport)
#include "tst_pdfexport.moc"
