// fr3tool from outside: every sample layout checks and renders with synthetic data, a
// sheet of shelf labels renders from CSV and every barcode on it scans.
#include "RenderFixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class Fr3Tool : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void checksEverySample();
    void rendersEverySampleWithSyntheticData();
    void shelfLabelsFromCsvScan();
    void failures_data();
    void failures();

  private:
    // Output of one fr3tool run. exitCode is -1 when the run timed out and -2 when the process did
    // not exit normally. Otherwise it is the tool's own exit code.
    struct Result {
        int exitCode;
        QString out, err;
    };
    Result run(const QStringList &args);
    QStringList m_samples;
};

// Starts the fr3tool binary whose path the build provides and waits up to five minutes. Output is
// read only after the process has finished, as UTF-8.
Fr3Tool::Result Fr3Tool::run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(FR3TOOL_PATH), args);
    if (!p.waitForFinished(300000))
        return {-1, {}, QStringLiteral("timeout")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Collects the sample layouts sorted by name, under both extension cases. checksEverySample relies
// on this order matching the order of the tool's output lines.
void Fr3Tool::initTestCase()
{
    const QDir dir(QStringLiteral(TAGMIRA_SAMPLES));
    for (const QString &name : dir.entryList({"*.fr3", "*.FR3"}, QDir::Files, QDir::Name))
        m_samples.append(dir.filePath(name));
}

void Fr3Tool::checksEverySample()
{
    if (m_samples.isEmpty())
        QSKIP("sample layouts folder not found: " TAGMIRA_SAMPLES);
    // Checks every sample in one call. The tool must print one line per file, in argument order,
    // because each line is matched to the sample at the same index.
    const Result r = run(QStringList{"check"} + m_samples);
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), m_samples.size());
    // A line holds the path, whether a load-save round trip gives the same layout, the object
    // count and the unsupported class list.
    static const QRegularExpression form(
        QStringLiteral("^(.+): load ok; roundtrip (same|diff); objects (\\d+); unsupported (\\S+)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = form.match(lines[i]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[i]));
        QCOMPARE(m.captured(1), m_samples[i]);
        QCOMPARE(m.captured(2), QStringLiteral("same"));
        // A layout that loads with zero objects fails here.
        QVERIFY(m.captured(3).toInt() > 0);
    }
    // A file that is no layout: reported on its line, and the exit status says so.
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.fr3"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a layout");
    junk.close();
    // The good sample is still reported as loaded next to the junk file, so one bad file does not
    // stop the rest. The exit status 1 marks the batch as failed.
    const Result bad = run({"check", m_samples.first(), junk.fileName()});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.out.contains(junk.fileName() + ": load error "), qPrintable(bad.out));
    QVERIFY(bad.out.contains(m_samples.first() + ": load ok"));
    // The rich-text receipt is the one sample with an object drawn as a placeholder.
    QVERIFY(r.out.contains(QRegularExpression("Recibo_ContasAPagar_A5.fr3: .*unsupported TfrxRichView")));
}

void Fr3Tool::rendersEverySampleWithSyntheticData()
{
    if (m_samples.isEmpty())
        QSKIP("sample layouts folder not found: " TAGMIRA_SAMPLES);
    // Renders each sample to its own PDF with synthetic data. A file of more than 500 bytes is
    // taken as a sign that the page content was written.
    QTemporaryDir dir;
    for (const QString &sample : m_samples) {
        const QString pdf = dir.filePath(QFileInfo(sample).fileName() + ".pdf");
        const Result r = run({"render", sample, "--synthetic", "4", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(sample + ": " + r.err));
        QVERIFY2(QFileInfo(pdf).size() > 500, qPrintable(sample));
    }
    // PNG output of a label layout: one image per page.
    const QString sample =
        QStringLiteral(TAGMIRA_SAMPLES "/isaqueribeiro__sge__EtiquetaProdutoVenda105x30.fr3");
    const Result r =
        run({"render", sample, "--synthetic", "3", "--png", dir.filePath("png"), "--dpi", "120"});
    QCOMPARE(r.exitCode, 0);
    const QStringList pages = QDir(dir.filePath("png")).entryList({"page-*.png"});
    QVERIFY(!pages.isEmpty());
    const QImage first(dir.filePath("png/" + pages.first()));
    // 105 mm at 120 dpi is 105·120/25.4 = 496.06, which rounds to a width of 496 px.
    QCOMPARE(first.width(), qRound(105 * 120 / 25.4)); // 105 mm label at 120 dpi
}

// Builds a semicolon-separated UTF-8 CSV of 21 products and renders the shelf-label layout at 200
// dpi. Every GTIN in the CSV must scan from the first page, so all 21 labels are expected on page
// 1.
void Fr3Tool::shelfLabelsFromCsvScan()
{
    QTemporaryDir dir;
    QFile csv(dir.filePath("labels.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    QStringList expected;
    csv.write("CODIGO;GTIN;DESCRICAO;VALOR_VENDA\n");
    for (int i = 0; i < 21; ++i) {
        // The seven-digit suffix runs from 1000000 (i = 0) to 1158380 (i = 20), so each body has
        // 12 digits and ean13 appends the thirteenth.
        const QString body = QStringLiteral("78910%1").arg(1000000 + i * 7919, 7, 10, QLatin1Char('0'));
        const QString gtin = fixtures::ean13(body);
        expected.append("EAN-13:" + gtin);
        // QString::arg fills every %1 with the same row number, so the code and the description
        // share it.
        csv.write(QStringLiteral("%1;%2;Produto número %1 com acentuação;%3,99\n")
                      .arg(i + 1)
                      .arg(gtin)
                      .arg(i)
                      .toUtf8());
    }
    csv.close();
    const Result r = run({"render", QStringLiteral(TAGMIRA_SOURCE_DIR "/bench/labels/shelf-labels.fr3"),
                          "--data", csv.fileName(), "--png", dir.filePath("out"), "--dpi", "200"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QStringList decoded = fixtures::zbarFile(dir.filePath("out/page-0001.png"));
    // Both lists are sorted because the scanner's order over the sheet need not be the CSV row
    // order.
    decoded.sort();
    expected.sort();
    QCOMPARE(decoded, expected);
}

// Each row is a command line that must fail with a non-zero exit code and an error text containing
// the given fragment. Bad usage prints the usage text. A missing layout or CSV prints the missing
// path or file name.
void Fr3Tool::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stderrContains");
    QTest::newRow("no arguments") << QStringList{} << "uso:";
    QTest::newRow("render without data") << QStringList{"render", "x.fr3", "--pdf", "o.pdf"} << "uso:";
    QTest::newRow("render both outputs")
        << QStringList{"render", "x.fr3", "--synthetic", "1", "--pdf", "o.pdf", "--png", "d"} << "uso:";
    QTest::newRow("missing layout") << QStringList{"render",      "/nonexistent/x.fr3",
                                                   "--synthetic", "1",
                                                   "--pdf",       "o.pdf"}
                                    << "/nonexistent/x.fr3";
    QTest::newRow("missing csv") << QStringList{"render", TAGMIRA_SOURCE_DIR "/bench/labels/shelf-labels.fr3",
                                                "--data", "/nonexistent/d.csv",
                                                "--pdf",  "o.pdf"}
                                 << "d.csv";
}

void Fr3Tool::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stderrContains);
    const Result r = run(args);
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(stderrContains), qPrintable(r.err));
}

QTEST_MAIN(Fr3Tool)
#include "tst_fr3tool.moc"
