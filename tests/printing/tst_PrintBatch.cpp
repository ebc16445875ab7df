// The print batch built from a real product list (small Bexor catalogue on Firebird).
#include "printing/CatalogueFixture.h"
#include "printing/PrintBatch.h"

#include <QTest>
#include <memory>

// The server database is created once per test case. Each test gets a freshly loaded product list,
// and the single PrintBatch member is cleared before every test.
class TestPrintBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void init();
    void cleanup() { m_fixture.reset(); }

    void copiesFollowTheQuantityInListOrder();
    void clearedQuantityBecomesOne();
    void quantitiesThatGiveNoLabel_data();
    void quantitiesThatGiveNoLabel();
    void notWholeNumberStopsKeepingEarlierLabels();
    void textsAreTrimmedAndCutToTheirWidth();
    void tooManyLabelsAreRefusedBeforeBuilding();
    void closedListGivesAnEmptyBatch();

private:
    std::unique_ptr<DbConnection> m_db;
    TestDbParams m_params;
    std::unique_ptr<CatalogueFixture> m_fixture;
    PrintBatch m_batch;
};

void TestPrintBatch::initTestCase()
{
    const QString reason = TestDatabases::unavailableReason(FixtureHost::Bexor);
    // A non-empty reason means the Bexor server database cannot be used here, and the whole test
    // case is skipped with that reason.
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_params = TestDatabases::createOnServer(FixtureHost::Bexor);
    m_db = std::make_unique<DbConnection>();
    m_params.applyTo(*m_db);
}

void TestPrintBatch::init()
{
    m_fixture = std::make_unique<CatalogueFixture>(*m_db, m_params);
    // m_batch outlives the tests, so its rows must be dropped here or the counts below would
    // include an earlier test's labels.
    m_batch.clear();
}

// "1" AÇÚCAR sorts before "2" FEIJÃO: the list is in description order.
void TestPrintBatch::copiesFollowTheQuantityInListOrder()
{
    m_fixture->tick("2", 1);
    m_fixture->tick("1", 2);
    // Quantities 1 and 2 give three labels. Product 3 has mark 2, which does not count as ticked,
    // so it adds none.
    m_fixture->tick("3", 0, 2);  // SELECIONADO 2 is not a tick
    // The cursor is moved away before the build. The last assertion expects it back on record 0
    // afterwards.
    m_fixture->list().setCurrentRecord(5);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());

    QCOMPARE(m_batch.recordCount(), 3);
    // Layouts bind their bands to this dataset name, as DataSetName="frxDados" does in the
    // band-layout tests.
    QCOMPARE(m_batch.userName(), QStringLiteral("frxDados"));
    // The second lookup uses lower case, showing that field names are matched regardless of case.
    const QStringList codes = {m_batch.value(0, "CODIGO").toString(), m_batch.value(1, "codigo").toString(),
                               m_batch.value(2, "CODIGO").toString()};
    QCOMPARE(codes, QStringList({"1", "1", "2"}));
    QCOMPARE(m_batch.value(0, PrintBatch::GTIN).toString(), QStringLiteral("7891000001011"));
    QCOMPARE(m_batch.value(0, PrintBatch::DESCRICAO).toString(), QStringLiteral("AÇÚCAR CRISTAL UNIÃO 1KG"));
    QCOMPARE(m_batch.value(0, PrintBatch::UND).toString(), QStringLiteral("KG"));
    QCOMPARE(m_batch.value(0, PrintBatch::CATEGORIA).toString(), QStringLiteral("MERCEARIA"));
    QCOMPARE(m_batch.value(0, PrintBatch::VALOR_VENDA).toDouble(), 4.99);
    QCOMPARE(m_batch.value(0, PrintBatch::VALOR_ATACADO).toDouble(), 4.50);
    QCOMPARE(m_batch.value(2, PrintBatch::VALOR_PROMOCAO).toDouble(), 7.99);
    for (int row = 0; row < 3; ++row) {
        // The quantity and the tick are not copied into the batch: those columns stay null in
        // every label.
        QVERIFY(m_batch.value(row, PrintBatch::QTDE).isNull());
        QVERIFY(m_batch.value(row, PrintBatch::SELECIONADO).isNull());
    }
    // Only the sale and wholesale prices count as currency, again by case-insensitive name; the
    // promotion price does not.
    QVERIFY(m_batch.isCurrency("VALOR_VENDA") && m_batch.isCurrency("valor_atacado"));
    QVERIFY(!m_batch.isCurrency("VALOR_PROMOCAO") && !m_batch.isCurrency("DESCRICAO"));
    QCOMPARE(m_fixture->list().currentRecord(), 0);

    // A rebuild replaces the content; the grid's changes count (a price typed in the grid).
    m_fixture->list().setCurrentRecord(m_fixture->rowOf("2"));
    // A price typed in the grid and posted. The next build must read it instead of the loaded
    // value.
    m_fixture->list().setValue(ProductList::ValorVenda, 9.5);
    m_fixture->list().post();
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 3);
    // Batch row 2 is product "2" because the two copies of "1" come first in list order.
    QCOMPARE(m_batch.value(2, PrintBatch::VALOR_VENDA).toDouble(), 9.5);
}

void TestPrintBatch::clearedQuantityBecomesOne()
{
    m_fixture->tick("2", QVariant());
    // A null quantity and an empty text are both treated as 1.
    m_fixture->tick("3", QString());
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 2);
    // The 1 is written back into the grid row itself, not just into the batch.
    QCOMPARE(m_fixture->list().value(m_fixture->rowOf("2"), ProductList::Qtde).toString(), QStringLiteral("1"));
    QCOMPARE(m_fixture->list().value(m_fixture->rowOf("3"), ProductList::Qtde).toString(), QStringLiteral("1"));
    // Browse state means the written-back quantities were posted, not left in edit.
    QCOMPARE(m_fixture->list().state(), DataSet::State::Browse);
}

void TestPrintBatch::quantitiesThatGiveNoLabel_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("negative") << QVariant(-2);
    // Zero, a negative number and a negative number given as text all skip the product, without an
    // error.
    QTest::newRow("negative text") << QVariant(QStringLiteral("-2"));
}

void TestPrintBatch::quantitiesThatGiveNoLabel()
{
    QFETCH(QVariant, quantity);
    m_fixture->tick("1", quantity);
    m_fixture->tick("2", 1);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 1);
    QCOMPARE(m_batch.value(0, PrintBatch::CODIGO).toString(), QStringLiteral("2"));
}

void TestPrintBatch::notWholeNumberStopsKeepingEarlierLabels()
{
    m_fixture->tick("1", 2);    // AÇÚCAR
    m_fixture->tick("3", 2.5);  // CAFÉ
    m_fixture->tick("2", 1);    // FEIJÃO, after CAFÉ
    try {
        // The list order is AÇÚCAR, CAFÉ, FEIJÃO. The build stops at CAFÉ's 2.5, keeps AÇÚCAR's
        // two labels, and never reaches FEIJÃO.
        m_batch.doLoadEtiquetasTemp(m_fixture->list());
        QFAIL("a quantity of 2.5 must stop the build");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("'2.5' não é um valor inteiro válido"));
    }
    QCOMPARE(m_batch.recordCount(), 2);
    QCOMPARE(m_batch.value(1, PrintBatch::CODIGO).toString(), QStringLiteral("1"));
    // The cursor is left on the row that failed.
    QCOMPARE(m_fixture->list().currentRecord(), m_fixture->rowOf("3"));
}

void TestPrintBatch::textsAreTrimmedAndCutToTheirWidth()
{
    // 75 characters, 5 of them non-ASCII, so the 60 limit is checked in characters.
    const QString seventyFive = QStringLiteral("É").repeated(5) + QStringLiteral("X").repeated(70);
    m_fixture->list().setCurrentRecord(m_fixture->rowOf("ABCDEFGHIJ"));
    // Leading and trailing whitespace, including tab and CR/LF, is trimmed before the cut to 60
    // characters.
    m_fixture->list().setValue(ProductList::Descricao, QStringLiteral(" \t") + seventyFive + QStringLiteral("  \r\n"));
    m_fixture->list().setValue(ProductList::ValorVenda, QVariant());
    m_fixture->list().post();
    m_fixture->tick("ABCDEFGHIJ", 1);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());

    QCOMPARE(m_batch.recordCount(), 1);
    QCOMPARE(m_batch.value(0, PrintBatch::DESCRICAO).toString(), seventyFive.left(60));
    QCOMPARE(m_batch.value(0, PrintBatch::CODIGO).toString(), QStringLiteral("ABCDEFGHIJ"));  // exactly 10
    // A null sale price becomes 0.0 in the batch.
    QCOMPARE(m_batch.value(0, PrintBatch::VALOR_VENDA), QVariant(0.0));  // no price prints 0

    // The cut itself, on values wider than any catalogue row here.
    std::array<QVariant, PrintBatch::FieldCount> wide;
    wide[PrintBatch::CODIGO] = QStringLiteral("12345678901234");
    wide[PrintBatch::GTIN] = QStringLiteral("  1234567890123456789012  ");
    wide[PrintBatch::UND] = QStringLiteral("UNIDADE");
    wide[PrintBatch::CATEGORIA] = QStringLiteral("C").repeated(31);
    m_batch.appendLabel(wide);
    QCOMPARE(m_batch.value(1, PrintBatch::CODIGO).toString(), QStringLiteral("1234567890"));
    QCOMPARE(m_batch.value(1, PrintBatch::GTIN).toString(), QStringLiteral("12345678901234567890"));
    QCOMPARE(m_batch.value(1, PrintBatch::UND).toString(), QStringLiteral("UNIDA"));
    QCOMPARE(m_batch.value(1, PrintBatch::CATEGORIA).toString().size(), 30);
    QCOMPARE(m_batch.value(1, PrintBatch::DESCRICAO).toString(), QString());  // null gives empty text
}

void TestPrintBatch::tooManyLabelsAreRefusedBeforeBuilding()
{
    m_fixture->tick("1", 1);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 1);

    m_fixture->tick("2", 60000);
    m_fixture->tick("3", 40001);
    // The quantity "abc" is not a number, yet the error expected below is about the total. The
    // limit check runs before any row is parsed.
    m_fixture->tick("4", QStringLiteral("abc"));  // left for the build to report where it stands
    try {
        m_batch.doLoadEtiquetasTemp(m_fixture->list());
        // 1 + 60,000 + 40,001 = 100,002, two over the 100,000 limit; the message gives both
        // numbers with dot separators.
        QFAIL("100,002 labels must be refused");
    } catch (const std::runtime_error &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("100.000")) && message.contains(QStringLiteral("100.002")),
                 qPrintable(message));
    }
    // The refusal comes before the build starts, so the earlier single label is kept.
    QCOMPARE(m_batch.recordCount(), 1);  // nothing was built

    m_fixture->tick("3", 39999);  // 1 + 60,000 + 39,999: exactly the limit
    // The "abc" tick is changed to 0 so it adds no label and raises no error.
    m_fixture->tick("4", 0);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    // 1 + 60,000 + 39,999 = 100,000, exactly the limit, which is accepted.
    QCOMPARE(m_batch.recordCount(), 100000);
}

void TestPrintBatch::closedListGivesAnEmptyBatch()
{
    m_fixture->tick("1", 3);
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 3);
    m_fixture->list().close();
    // A closed list gives no rows, and the build still replaces the earlier 3 labels with none.
    m_batch.doLoadEtiquetasTemp(m_fixture->list());
    QCOMPARE(m_batch.recordCount(), 0);
}

QTEST_GUILESS_MAIN(TestPrintBatch)
#include "tst_PrintBatch.moc"
