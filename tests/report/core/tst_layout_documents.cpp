// Layout documents: every public sample loads, saves back to the same tree and prepares;
// the reader's tolerance (Windows-1252, decimal comma, PropData datasets, Memo.Text) and
// the writer's spelling; a file that is not a layout is refused with a clear message.
#include "report/Report.h"
#include "report/document/BandView.h"
#include "report/document/LayoutDeclarations.h"
#include "report/document/LayoutReader.h"
#include "report/document/LayoutWriter.h"
#include "report/document/MemoView.h"
#include "report/document/ObjectView.h"
#include "report/document/PageView.h"
#include "report/document/PictureView.h"
#include "report/document/Units.h"
#include "report/engine/SyntheticDataset.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace report;

// Each private slot runs as one QtTest case, and a slot ending in _data supplies the rows that its
// partner reads with QFETCH.
class TestLayoutDocuments : public QObject
{
    Q_OBJECT
  private slots:
    void samples_data();
    void samples();
    void windows1252FallbackIsKeptOnSave();
    void writerUsesNumericReferences();
    void propDataDatasets();
    void memoTextOfOldFiles();
    void notALayoutIsRefused_data();
    void notALayoutIsRefused();
    void problemsAreShownInAMessageBox();
    void unitsAndColours_data();
    void unitsAndColours();
    void fontInheritance();
    void embeddedPictureDecodes();
    void printSettingsFromLayout();
};

// TAGMIRA_SAMPLES is a string macro fixed at build time, and both samples_data and
// embeddedPictureDecodes look for layouts there.
static QString samplesDir()
{
    return QStringLiteral(TAGMIRA_SAMPLES);
}

// Takes files ending in .fr3 in either letter case, sorted by name, one row per file. When none
// are found, a single row with an empty path is added so that samples() skips with a message
// instead of running with no rows at all.
void TestLayoutDocuments::samples_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(samplesDir());
    const auto files =
        dir.entryInfoList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3")}, QDir::Files, QDir::Name);
    for (const auto &f : files)
        QTest::newRow(qPrintable(f.fileName())) << f.absoluteFilePath();
    if (files.isEmpty())
        QTest::newRow("no samples") << QString();
}

// Does a full round trip: load a sample, save it, read the saved bytes back and compare tree and
// encoding, then write that tree again and compare bytes. Finally it prepares the layout with
// synthetic data.
void TestLayoutDocuments::samples()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("sample layouts folder not found: " TAGMIRA_SAMPLES);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();

    Report report;
    // With messages hidden, load and prepare errors are not shown in a box; they collect in
    // messages(), which the QVERIFY2 calls print on failure.
    report.setShowMessages(false);
    QBuffer in;
    in.setData(original);
    in.open(QIODevice::ReadOnly);
    QVERIFY2(report.loadFromStream(in), qPrintable(report.messages().join('\n')));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(report.saveToStream(out));
    // Receives the encoding and number format that the reader detects in our own saved output, so
    // they can be compared with the format kept from the original file.
    DocumentFormat again;
    QString error;
    const auto reread = LayoutReader::read(out.data(), &again, &error);
    QVERIFY2(reread, qPrintable(error));
    QVERIFY(report.document().sameTree(*reread));
    QCOMPARE(int(again.encoding), int(report.documentFormat().encoding));
    // Files we write ourselves are read back byte for byte the same.
    QCOMPARE(LayoutWriter::write(*reread, again), out.data());

    // Synthetic records for every dataset the layout uses.
    std::vector<std::unique_ptr<SyntheticDataset>> data;
    // Each referenced dataset comes as a name with its field list and gets seven generated
    // records. The vector owns the datasets and outlives prepareReport, while the report is given
    // only raw pointers.
    for (const auto &ds : report.referencedDatasets()) {
        data.push_back(std::make_unique<SyntheticDataset>(ds.first, ds.second, 7));
        report.addDataset(data.back().get());
    }
    QVERIFY2(report.prepareReport(), qPrintable(report.messages().join('\n')));
    QVERIFY(report.preparedPages().pageCount() >= 1);
    for (int i = 0; i < report.preparedPages().pageCount(); ++i) {
        const PreparedPage page = report.preparedPages().page(i);
        QVERIFY(page.paperSizeMm.width() > 0 && page.paperSizeMm.height() > 0);
        // Every prepared object must point back to the layout element it came from.
        for (const auto &o : page.objects)
            QVERIFY(o.source);
    }
}

// One small file covers several cases: detecting Windows-1252 despite the utf-8 declaration,
// picking up the decimal comma, decoding entities, writing the same bytes back and falling back to
// numeric references.
void TestLayoutDocuments::windows1252FallbackIsKeptOnSave()
{
    // "Padrão" and "Preço" in raw Windows-1252 behind a utf-8 declaration, as older writers did.
    QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport PrintOptions.Printer=\"Padr\xE3o\">\r\n"
        "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"100\">\r\n"
        "    <TfrxMemoView Name=\"M\" Left=\"1,5\" Text=\"Pre\xE7o \x80 &#34;x&#34;\"/>\r\n"
        "  </TfrxReportPage>\r\n</TfrxReport>\r\n";
    DocumentFormat format;
    QString error;
    const auto root = LayoutReader::read(bytes, &format, &error);
    QVERIFY2(root, qPrintable(error));
    // The reader does not trust the declaration: bytes that are not valid UTF-8 make it fall back
    // to the single-byte code page.
    QCOMPARE(int(format.encoding), int(DocumentFormat::Encoding::Windows1252));
    // Left="1,5" is the only decimal in the file, and it decides the separator that the writer
    // will use later.
    QCOMPARE(format.decimalSeparator, QChar(','));
    QCOMPARE(root->attribute("PrintOptions.Printer"), QStringLiteral("Padrão"));
    // &#34; is decoded to a plain double quote in the memo text.
    QCOMPARE(MemoView(*root->findByName("M")).memoText(), QStringLiteral("Preço € \"x\""));
    // Saved the same way: same bytes, including the raw 1252 characters.
    QCOMPARE(LayoutWriter::write(*root, format), bytes);
    // A character outside the code page is written as a numeric reference, not lost.
    root->findByName("M")->setAttribute("Text", QStringLiteral("Ω"));
    // Ω is U+03A9, which is 937 in decimal, and Windows-1252 has no byte for it.
    const QByteArray saved = LayoutWriter::write(*root, format);
    QVERIFY(saved.contains("Text=\"&#937;\""));
    // Reads with no format or error output, which the later tests also do.
    QCOMPARE(LayoutReader::read(saved)->findByName("M")->attribute("Text"), QStringLiteral("Ω"));
}

void TestLayoutDocuments::writerUsesNumericReferences()
{
    // Checks that the writer escapes CR, LF, <, >, " and & as decimal references (13, 10, 60, 62,
    // 34, 38) rather than named entities or raw line breaks. The format's lineEnd only separates
    // the declaration, the root element and the end of the file.
    ReportElement root("TfrxReport");
    root.setAttribute("ScriptText.Text", "begin\r\n  a := '<b>' + \"x\" & 1;\r\nend.");
    DocumentFormat format;
    format.lineEnd = "\n";
    const QByteArray out = LayoutWriter::write(root, format);
    QCOMPARE(
        out,
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport ScriptText.Text=\"begin&#13;&#10;"
                   "  a := '&#60;b&#62;' + &#34;x&#34; &#38; 1;&#13;&#10;end.\"/>\n"));
    // The escaped output must read back to the same tree.
    QVERIFY(LayoutReader::read(out)->sameTree(root));
}

void TestLayoutDocuments::propDataDatasets()
{
    // The hex stream of the root's PropData: Left, Top, then the Datasets list of items
    // written as attribute strings, then empty Variables and Style lists.
    const QString hex = QStringLiteral("044C656674021803546F70021808446174617365747301010C2200000020446174615"
                                       "365743D226F444D2E2220446174615365744E61"
                                       "6D653D2245746971220000095661726961626C65730100055374796C650100");
    ReportElement root("TfrxReport");
    root.setAttribute("PropData", hex);
    // The datasets are taken from the binary PropData attribute, because this root has no Datasets
    // child element.
    const auto datasets = LayoutDeclarations::datasets(root);
    QCOMPARE(datasets.size(), 1);
    QCOMPARE(datasets[0].component, QStringLiteral("oDM."));
    QCOMPARE(datasets[0].userName, QStringLiteral("Etiq"));

    // The element form of newer files, with variables (categories left out).
    const auto layout = LayoutReader::read(
        "<TfrxReport><Datasets><item DataSet=\"DM.frdEmpresa\" DataSetName=\"frdEmpresa\"/></Datasets>"
        "<Variables><item Name=\" Local\"/><item Name=\"Titulo\" "
        "Value=\"'TESTE'\"/></Variables></TfrxReport>");
    QVERIFY(layout);
    // value(0) returns a default entry when the list is empty, so a failed parse shows up as a
    // failed comparison instead of a crash.
    QCOMPARE(LayoutDeclarations::datasets(*layout).value(0).userName, QStringLiteral("frdEmpresa"));
    // The item whose Name starts with a blank is not counted, so only Titulo is left, with its
    // expression taken from Value.
    const auto variables = LayoutDeclarations::variables(*layout);
    QCOMPARE(variables.size(), 1);
    QCOMPARE(variables[0].expression, QStringLiteral("'TESTE'"));
}

void TestLayoutDocuments::memoTextOfOldFiles()
{
    // Older files keep memo text in Memo.Text; reading and writing both go through that attribute,
    // and no Text attribute is created.
    ReportElement memo("TfrxMemoView");
    memo.setAttribute("Memo.Text", "code 39");
    QCOMPARE(MemoView(memo).memoText(), QStringLiteral("code 39"));
    MemoView::setMemoText(memo, "changed");
    QCOMPARE(memo.attribute("Memo.Text"), QStringLiteral("changed"));
    QVERIFY(!memo.hasAttribute("Text"));
}

// Each row pairs some input bytes with a fragment the single error message must contain.
void TestLayoutDocuments::notALayoutIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("vazio");
    // The length of 12 is given explicitly, because the embedded zero byte would otherwise end the
    // literal early.
    QTest::newRow("binary") << QByteArray("\x1F\x8B\x08\x00garbage", 12) << QStringLiteral("XML");
    // Elements that are opened but never closed make the XML parser fail.
    QTest::newRow("truncated") << QByteArray("<TfrxReport><TfrxReportPage Name=\"P\">")
                               << QStringLiteral("XML");
    // The message names the root element it found instead of TfrxReport.
    QTest::newRow("other xml") << QByteArray("<html><body/></html>") << QStringLiteral("<html>");
}

void TestLayoutDocuments::notALayoutIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Report report;
    report.setShowMessages(false);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QVERIFY(!report.loadFromStream(in));
    // Exactly one message is expected, starting with the fixed prefix and then the reason.
    QCOMPARE(report.messages().size(), 1);
    QVERIFY2(report.messages()[0].startsWith("Erro ao carregar o layout: "),
             qPrintable(report.messages()[0]));
    QVERIFY2(report.messages()[0].contains(reason), qPrintable(report.messages()[0]));
    // The report is left with an empty layout that still prepares a blank A4 page.
    QCOMPARE(report.document().className(), QStringLiteral("TfrxReport"));
    // Preparing the empty layout left behind after a failed load either succeeds or produces no
    // pages; it must not crash.
    QVERIFY(report.prepareReport() || report.preparedPages().pageCount() == 0);
}

// Leaves messages on, so a failed load opens a QMessageBox, and the text shown is also what ends
// up in messages().
void TestLayoutDocuments::problemsAreShownInAMessageBox()
{
    // With messages shown (the application's setting), the engine opens its own box.
    Report report;
    QString title, text;
    // A zero-delay timer fires only when an event loop runs, which here is the modal box's own
    // loop. The lambda reads the box and accepts it so that loadFromStream can return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    QByteArray bytes("not a layout");
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QVERIFY(!report.loadFromStream(in));
    QCOMPARE(title, QStringLiteral("Tagmira - Relatório"));
    QVERIFY2(text.startsWith("Erro ao carregar o layout: "), qPrintable(text));
    QCOMPARE(report.messages(), QStringList{text});
}

// Colours are stored as decimal integers in BGR order, with red in the low byte. For example, 255
// = 0x0000FF gives red and 16711680 = 0xFF0000 gives blue. The negative rows are system colours in
// two spellings, and clNone gives an invalid QColor.
void TestLayoutDocuments::unitsAndColours_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red (BGR)") << "255" << QColor(255, 0, 0);
    QTest::newRow("blue (BGR)") << "16711680" << QColor(0, 0, 255);
    QTest::newRow("gray") << "8421504" << QColor(128, 128, 128);
    QTest::newRow("clNone") << "536870911" << QColor();
    QTest::newRow("clWindowText") << "-16777208" << QColor(0, 0, 0);
    QTest::newRow("clWindow") << "-16777211" << QColor(255, 255, 255);
    QTest::newRow("old clWindowText") << "-2147483640" << QColor(0, 0, 0);
}

void TestLayoutDocuments::unitsAndColours()
{
    QFETCH(QString, colour);
    QFETCH(QColor, expected);
    // No row expects the magenta fallback, so any value the parser fails to recognise fails its
    // row.
    QCOMPARE(Units::colorFromText(colour, Qt::magenta), expected);
    // Units: the factor the format stores; comma or point numbers.
    QCOMPARE(Units::parseNumber("718,1107"), 718.1107);
    QCOMPARE(Units::parseNumber("7.55906"), 7.55906);
    // The factor is 718.1107 / 190 ≈ 3.77953 pixels per millimetre, which is 96 dpi divided by
    // 25.4.
    QVERIFY(qAbs(Units::mmToPx(190) - 718.1107) < 1e-9);
    // formatNumber writes the separator it is given, so a file read with a comma is saved with a
    // comma.
    QCOMPARE(Units::formatNumber(79.37013, ','), QStringLiteral("79,37013"));
    ReportElement page("TfrxReportPage");
    page.setAttribute("PaperWidth", "105");
    page.setAttribute("PaperHeight", "30");
    page.setAttribute("LeftMargin", "5");
    page.setAttribute("RightMargin", "5");
    page.setAttribute("TopMargin", "0");
    page.setAttribute("BottomMargin", "0");
    // The width is 105 − 5 − 5 = 95 mm, and 95 × 3.77953 ≈ 359.055 px. The left edge is 5 mm ≈
    // 18.898 px.
    const QRectF printable = PageView(page).printableRectPx();
    QVERIFY(qAbs(printable.width() - 359.05535) < 1e-6);
    QVERIFY(qAbs(printable.left() - 18.89765) < 1e-6);
}

// A memo with no Font attributes takes the page's font through the band. Font.Height −11 becomes
// pixel size 11 and colour 255 becomes red. The other memo sets ParentFont False with its own
// font: height −48 becomes 48, and style 5 gives bold and underline but not italic.
void TestLayoutDocuments::fontInheritance()
{
    const auto root = LayoutReader::read(
        "<TfrxReport><TfrxReportPage Name=\"P\" Font.Charset=\"1\" Font.Color=\"255\" Font.Height=\"-11\" "
        "Font.Name=\"Tahoma\" Font.Style=\"0\"><TfrxMasterData Name=\"B\">"
        "<TfrxMemoView Name=\"Inherits\"/>"
        "<TfrxMemoView Name=\"Own\" Font.Charset=\"1\" Font.Color=\"0\" Font.Height=\"-48\" "
        "Font.Name=\"Arial\" "
        "Font.Style=\"5\" ParentFont=\"False\"/></TfrxMasterData></TfrxReportPage></TfrxReport>");
    QVERIFY(root);
    const ObjectView inherits(*root->findByName("Inherits"));
    QCOMPARE(inherits.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(inherits.font().pixelSize(), 11);
    QCOMPARE(inherits.fontColor(), QColor(255, 0, 0));
    const ObjectView own(*root->findByName("Own"));
    QCOMPARE(own.font().pixelSize(), 48);
    QVERIFY(own.font().bold() && own.font().underline() && !own.font().italic());
    QCOMPARE(own.fontColor(), QColor(0, 0, 0));
}

// Walks the whole tree of one sample and decodes every picture that has embedded data. The sample
// is expected to hold exactly two JPEG pictures, and QImage must be able to load each one.
void TestLayoutDocuments::embeddedPictureDecodes()
{
    QFile file(samplesDir() + "/loboligero__Almacen-3.0__etiqueta.fr3");
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("sample layouts not available");
    const auto root = LayoutReader::read(file.readAll());
    QVERIFY(root);
    int decoded = 0;
    // A std::function is used so that the lambda can call itself through the captured reference.
    std::function<void(const ReportElement &)> walk = [&](const ReportElement &e) {
        if (ObjectView::kindOf(e.className()) == ElementKind::Picture && e.hasAttribute("Picture.PropData")) {
            const auto image = PictureView(e).embeddedImage();
            QCOMPARE(image.graphicClass, QStringLiteral("TJPEGImage"));
            QVERIFY(!QImage::fromData(image.bytes).isNull());
            ++decoded;
        }
        for (const auto &c : e.children())
            walk(*c);
    };
    walk(*root);
    QCOMPARE(decoded, 2);
}

// PrintOptions.* attributes on the root are mapped into PrintSettings, and the string "False"
// turns off the boolean settings.
void TestLayoutDocuments::printSettingsFromLayout()
{
    Report report;
    report.setShowMessages(false);
    QByteArray bytes =
        "<TfrxReport PrintOptions.Printer=\"Zebra ZD220\" PrintOptions.Copies=\"3\" "
        "PrintOptions.ShowDialog=\"False\" PrintOptions.Collate=\"False\"><TfrxReportPage/></TfrxReport>";
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QVERIFY(report.loadFromStream(in));
    PrintSettings s = report.printSettings();
    QCOMPARE(s.printer, QStringLiteral("Zebra ZD220"));
    QCOMPARE(s.copies, 3);
    QVERIFY(!s.showDialog && !s.collate);
    // Loading another layout resets to the defaults first.
    QByteArray other = "<TfrxReport PrintOptions.Printer=\"Padrão\"><TfrxReportPage/></TfrxReport>";
    QBuffer in2(&other);
    in2.open(QIODevice::ReadOnly);
    QVERIFY(report.loadFromStream(in2));
    s = report.printSettings();
    // A printer value of Padrão comes back as an empty printer name. Copies, dialog and collate
    // show the defaults: 1, true and true.
    QVERIFY(s.printer.isEmpty());
    QCOMPARE(s.copies, 1);
    QVERIFY(s.showDialog && s.collate);
}

QTEST_MAIN(TestLayoutDocuments)
#include "tst_layout_documents.moc"
