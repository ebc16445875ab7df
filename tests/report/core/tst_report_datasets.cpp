// Data for layouts from outside the program: synthetic records that look like a shop's
// (valid EAN-13 codes, prices), CSV files, and the list of datasets and fields a layout
// refers to, which tools use to build that data.
#include "report/document/LayoutReader.h"
#include "report/engine/CsvDataset.h"
#include "report/engine/LayoutReferences.h"
#include "report/engine/SyntheticDataset.h"

#include <QtTest>

using namespace report;

class TestReportDatasets : public QObject
{
    Q_OBJECT
  private slots:
    void syntheticFieldKinds_data();
    void syntheticFieldKinds();
    void syntheticBarcodesAreValidEan13();
    void csvFiles_data();
    void csvFiles();
    void csvWithoutHeaderIsRefused();
    void layoutReferences();
};

// kindOf decides a field's kind from its name alone; the rows mix case and word position, such as
// CodBarra and unit_price.
void TestReportDatasets::syntheticFieldKinds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("kind");
    using K = SyntheticDataset::FieldKind;
    QTest::newRow("GTIN") << "GTIN" << int(K::Barcode);
    QTest::newRow("CodBarra") << "CodBarra" << int(K::Barcode);
    QTest::newRow("CODBARRA_EAN") << "CODBARRA_EAN" << int(K::Barcode);
    QTest::newRow("VALOR_VENDA") << "VALOR_VENDA" << int(K::Price);
    QTest::newRow("PRECO1") << "PRECO1" << int(K::Price);
    QTest::newRow("price") << "unit_price" << int(K::Price);
    QTest::newRow("DESCRICAO") << "DESCRICAO" << int(K::Description);
    QTest::newRow("UND") << "UND" << int(K::Unit);
    QTest::newRow("CODIGO") << "CODIGO" << int(K::Code);
    QTest::newRow("QTDE") << "QTDE" << int(K::Quantity);
    QTest::newRow("other") << "OBSERVACAO" << int(K::Text);
}

void TestReportDatasets::syntheticFieldKinds()
{
    QFETCH(QString, field);
    QFETCH(int, kind);
    QCOMPARE(int(SyntheticDataset::kindOf(field)), kind);
}

void TestReportDatasets::syntheticBarcodesAreValidEan13()
{
    // Weights 1 and 3 alternate from the first digit, so 7+24+9+3+2+9+4+15+6+21+8+27 = 135, and
    // (10 − 5) % 10 gives 5.
    QCOMPARE(SyntheticDataset::ean13CheckDigit("789123456789"), 5); // 7891234567895
    SyntheticDataset data("frxDados", {"GTIN", "VALOR_VENDA", "DESCRICAO"}, 1000);
    QCOMPARE(data.recordCount(), 1000);
    QSet<QString> distinct;
    // A step of 37 samples 28 rows (0 to 999), and at least 21 of them must have different codes.
    for (int row = 0; row < 1000; row += 37) {
        const QString code = data.value(row, "gtin").toString(); // field names in any case
        QCOMPARE(code.size(), 13);
        QVERIFY(code.startsWith("789"));
        int sum = 0;
        for (int i = 0; i < 13; ++i)
            sum += code[i].digitValue() * (i % 2 == 0 ? 1 : 3);
        QCOMPARE(sum % 10, 0);
        distinct.insert(code);
        const double price = data.value(row, "VALOR_VENDA").toDouble();
        QVERIFY(price > 0 && price < 1000);
    }
    QVERIFY(distinct.size() > 20);
    QVERIFY(data.isCurrency("VALOR_VENDA") && !data.isCurrency("DESCRICAO"));
    // Row 1000 is one past the last record and returns an invalid QVariant.
    QVERIFY(!data.value(1000, "GTIN").isValid());
}

// The rows cover the delimiter being a semicolon or a comma, doubled quotes inside quoted fields,
// a UTF-8 BOM, a Windows-1252 fallback and a line break inside quotes. Values stay text, so 4,99
// is returned as written.
void TestReportDatasets::csvFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("lastRow");
    QTest::newRow("semicolons, CRLF, quotes")
        << QByteArray("CODIGO;DESCRICAO;VALOR_VENDA\r\n1;\"Arroz; 5 kg\";12,5\r\n"
                      "2;\"Leite \"\"A\"\"\";4,99\r\n")
        << QStringList{"CODIGO", "DESCRICAO", "VALOR_VENDA"} << QStringList{"2", "Leite \"A\"", "4,99"};
    QTest::newRow("commas, BOM, no final newline")
        << QByteArray("\xEF\xBB\xBFGTIN,DESCRICAO\n7891234567895,Café") << QStringList{"GTIN", "DESCRICAO"}
        << QStringList{"7891234567895", "Café"};
    QTest::newRow("windows-1252") << QByteArray("DESCRICAO\nA\xE7\xFA\x63\x61r\n") << QStringList{"DESCRICAO"}
                                  << QStringList{"Açúcar"};
    QTest::newRow("line break in quotes")
        << QByteArray("A;B\n\"x\ny\";z\n") << QStringList{"A", "B"} << QStringList{"x\ny", "z"};
}

// Only the field names and the last record are checked, which also shows that a final line with no
// newline still counts.
void TestReportDatasets::csvFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lastRow);
    QString error;
    const auto data = CsvDataset::parse(bytes, "frxDados", &error);
    QVERIFY2(data, qPrintable(error));
    QCOMPARE(data->userName(), QStringLiteral("frxDados"));
    QCOMPARE(data->fieldNames(), fields);
    QVERIFY(data->recordCount() >= 1);
    QStringList last;
    for (const QString &f : fields)
        last.append(data->value(data->recordCount() - 1, f).toString());
    QCOMPARE(last, lastRow);
}

void TestReportDatasets::csvWithoutHeaderIsRefused()
{
    QString error;
    // Empty input has no header line and is refused with a message about the missing header.
    QVERIFY(!CsvDataset::parse("", "x", &error));
    QVERIFY(error.contains("cabeçalho"));
    QVERIFY(!CsvDataset::load("/nonexistent/file.csv", "x", &error));
    // When a file cannot be opened, the error message names its path.
    QVERIFY(error.contains("/nonexistent/file.csv"));
}

// References are collected from the Datasets declaration, variable expressions, bracketed memo
// text, the barcode Expression and DataField. Datasets come in the order of their first mention in
// the document, and so do the fields within each dataset. NMFANT appears twice but is listed once,
// and the barcode's Text contributes nothing.
void TestReportDatasets::layoutReferences()
{
    const auto root = LayoutReader::read(
        "<TfrxReport><Datasets><item DataSet=\"DM.emp\" DataSetName=\"frdEmpresa\"/></Datasets>"
        "<Variables><item Name=\"Lucro\" Value=\"&#60;Prod.&#34;VALOR_VENDA&#34;&#62; - "
        "&#60;Prod.&#34;CUSTO&#34;&#62;\"/>"
        "</Variables><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"MD\" DataSetName=\"Prod\">"
        "<TfrxMemoView Name=\"M\" Text=\"[Prod.&#34;DESCRICAO&#34;] [FormatFloat(',0.00', "
        "&#60;Prod.&#34;PRECO&#34;&#62;)]\"/>"
        "<TfrxBarCodeView Name=\"B\" Expression=\"&#60;Prod.&#34;GTIN&#34;&#62;\" Text=\"123\"/>"
        "<TfrxMemoView Name=\"E\" DataSetName=\"frdEmpresa\" DataField=\"NMFANT\" "
        "Text=\"[frdEmpresa.&#34;NMFANT&#34;]\"/>"
        "<TfrxMemoView Name=\"S\" Text=\"[SQL Mestre.&#34;NUMERO&#34;]\"/>"
        "</TfrxMasterData></TfrxReportPage></TfrxReport>");
    QVERIFY(root);
    const auto refs = LayoutReferences::datasets(*root);
    QCOMPARE(refs.size(), 3);
    QCOMPARE(refs[0].first, QStringLiteral("frdEmpresa"));
    QCOMPARE(refs[0].second, QStringList({"NMFANT"}));
    QCOMPARE(refs[1].first, QStringLiteral("Prod"));
    QCOMPARE(refs[1].second, QStringList({"VALOR_VENDA", "CUSTO", "DESCRICAO", "PRECO", "GTIN"}));
    QCOMPARE(refs[2].first, QStringLiteral("SQL Mestre")); // dataset names may hold blanks
}

QTEST_GUILESS_MAIN(TestReportDatasets)
#include "tst_report_datasets.moc"
