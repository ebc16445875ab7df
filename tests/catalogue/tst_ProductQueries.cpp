// The product query of each companion system, run on real databases: the search rules, the
// invoice filter, the shape of the rows, and texts that must never break or change the SQL.
#include "TestDatabases.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductQueryBuilder.h"
#include "common/db/DbConnection.h"
#include "common/db/DbError.h"

#include <QtTest>
#include <map>
#include <memory>

namespace
{

// A database of one host with its companion folder and the catalogue that loads from it.
struct HostUnderTest {
    // The parameters of the database created on the host's server.
    TestDbParams params;
    // Receives the companion files; its path becomes the working folder during each load.
    QTemporaryDir folder;
    // Declared before the catalogue, so it is destroyed after the catalogue that uses it.
    DbConnection connection;
    std::unique_ptr<ProductCatalogue> catalogue;
};

// The position in this list is the hostIndex of the data rows, so invoiceNumbers' indexes 0 and 3
// depend on this order.
const QList<FixtureHost> allHosts = {FixtureHost::Bexor, FixtureHost::Quentix, FixtureHost::Zimra,
                                     FixtureHost::BexorLegacy};

// Every listed product of the small catalogue, in the order of the descriptions (code points:
// unaccented capitals before accented ones). Products 11 and 12 lack a join and are never listed.
const QStringList allInOrder = {"1", "3", "2", "10", "5", "9", "6", "ABCDEFGHIJ", "8", "4", "7"};

} // namespace

class TestProductQueries : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void builderKeepsTextsOutOfTheSql_data();
    void builderKeepsTextsOutOfTheSql();
    void bexorLinesFollowTheBoxes();
    void searchRules_data();
    void searchRules();
    void invoiceNumbers_data();
    void invoiceNumbers();
    void rowShape_data();
    void rowShape();
    void injectionLeavesTablesIntact();

  private:
    // Null for a host that initTestCase skipped; the slots then skip with the host's reason.
    HostUnderTest *host(FixtureHost h) { return m_hosts.count(h) ? m_hosts.at(h).get() : nullptr; }
    ProductList *load(HostUnderTest *h, const QString &search, const QString &invoice = {});
    std::map<FixtureHost, std::unique_ptr<HostUnderTest>> m_hosts;
};

void TestProductQueries::initTestCase()
{
    for (FixtureHost h : allHosts) {
        // A host without a configured server is left out of m_hosts instead of failing the run.
        if (!TestDatabases::unavailableReason(h).isEmpty())
            continue;
        auto under = std::make_unique<HostUnderTest>();
        try {
            under->params = TestDatabases::createOnServer(h);
        } catch (const std::exception &e) {
            // A server that is configured but cannot create its database fails the whole run.
            QFAIL(e.what());
        }
        TestDatabases::writeCompanionFolder(under->folder.path(), under->params);
        under->params.applyTo(under->connection);
        under->catalogue = std::make_unique<ProductCatalogue>(under->connection);
        // Only hosts whose database was created reach the map.
        m_hosts[h] = std::move(under);
    }
}

ProductList *TestProductQueries::load(HostUnderTest *h, const QString &search, const QString &invoice)
{
    // The catalogue picks its query by the marker files of the working folder.
    const QString previous = QDir::currentPath();
    // The working folder is process-wide, so it is set just for the load.
    QDir::setCurrent(h->folder.path());
    try {
        h->catalogue->doCarregaProdutos(search, invoice);
    } catch (...) {
        // Restored on failure too, before the exception goes on to the slot.
        QDir::setCurrent(previous);
        throw;
    }
    QDir::setCurrent(previous);
    return h->catalogue->cdsProdutos();
}

static QStringList codesOf(const ProductList *list)
{
    // The codes in row order, so the order of the query is kept.
    QStringList codes;
    for (int row = 0; row < list->rowCount(); ++row)
        codes << list->value(row, ProductList::Codigo).toString();
    return codes;
}

void TestProductQueries::builderKeepsTextsOutOfTheSql_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pattern");
    // The expected bound values: code is the search cut to 10 characters, pattern is it wrapped in
    // percent signs, gtin is it cut to 13 characters.
    QTest::addColumn<QString>("gtin");
    QTest::newRow("quote") << "O'BRIEN"
                           << "O'BRIEN"
                           << "%O'BRIEN%"
                           << "O'BRIEN";
    QTest::newRow("12 characters") << "ABCDEFGHIJKL"
                                   << "ABCDEFGHIJ"
                                   << "%ABCDEFGHIJKL%"
                                   << "ABCDEFGHIJKL";
    // The cut leaves a quote as the code's last character, which is harmless because the value is
    // bound.
    QTest::newRow("quote as 10th character") << "123456789'X"
                                             << "123456789'"
                                             << "%123456789'X%"
                                             << "123456789'X";
    QTest::newRow("wildcards stay wildcards") << "50%_"
                                              << "50%_"
                                              << "%50%_%"
                                              << "50%_";
    QTest::newRow("blanks are a filter") << "   "
                                         << "   "
                                         << "%   %"
                                         << "   ";
    // 14 digits: the code keeps 10 (7891000007) and the GTIN keeps 13 (7891000007075).
    QTest::newRow("14 digits") << "78910000070751"
                               << "7891000007"
                               << "%78910000070751%"
                               << "7891000007075";
    QTest::newRow("injection") << "X' OR '1'='1"
                               << "X' OR '1'="
                               << "%X' OR '1'='1%"
                               << "X' OR '1'='1";
}

void TestProductQueries::builderKeepsTextsOutOfTheSql()
{
    QFETCH(QString, search);
    QFETCH(QString, code);
    QFETCH(QString, pattern);
    QFETCH(QString, gtin);
    // Only the Bexor builder takes an invoice number; the other two take just the search.
    const QList<ProductQuery> queries = {
        ProductQueryBuilder::doPreparaSQLBexor(search, QStringLiteral("NF'1")),
        ProductQueryBuilder::doPreparaSQLQuentix(search), ProductQueryBuilder::doPreparaSQLZimra(search)};
    for (const ProductQuery &query : queries) {
        // Every builder binds code, pattern and GTIN first, in that order.
        QCOMPARE(query.values.mid(0, 3), (QVariantList{code, pattern, gtin}));
        // A blank search is exempt, because blanks can appear in any SQL text.
        QVERIFY(search.trimmed().isEmpty() || !query.text().contains(search));
        QVERIFY(!query.text().contains(pattern));
        // One placeholder for each bound value.
        QCOMPARE(query.text().count(QLatin1Char('?')), query.values.size());
    }
    // Bexor binds the invoice last and keeps its quote unchanged.
    QCOMPARE(queries.first().values.last(), QVariant(QStringLiteral("NF'1")));
}

void TestProductQueries::bexorLinesFollowTheBoxes()
{
    // Trimming ignores indentation, so only the statement lines are compared.
    auto trimmed = [](const ProductQuery &q) {
        QStringList lines;
        for (const QString &line : q.lines)
            lines << line.trimmed();
        return lines;
    };
    const QStringList plain = trimmed(ProductQueryBuilder::doPreparaSQLBexor(QString(), QString()));
    // With neither box filled: 8 lines, a fixed quantity of 1, no stock join, and the rows ordered
    // by description.
    QCOMPARE(plain.size(), 8);
    QVERIFY(plain.contains(QStringLiteral("1 AS QTDE")));
    QVERIFY(!plain.join(QLatin1Char(' ')).contains(QLatin1String("MOVIMENTO_ESTOQUE")));
    QCOMPARE(plain.last(), QStringLiteral("ORDER BY DESC_PROD"));

    const ProductQuery byInvoice =
        ProductQueryBuilder::doPreparaSQLBexor(QString(), QStringLiteral("000123"));
    const QStringList lines = trimmed(byInvoice);
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(3), QStringLiteral("ME.QTDE AS QTDE"));
    QCOMPARE(lines.at(6), QStringLiteral("INNER JOIN MOVIMENTO_ESTOQUE ME ON ME.COD_PROD = P.COD_PROD"));
    QVERIFY(
        lines.at(8).startsWith(QLatin1String("AND ME.TIPO_MOVIMENTACAO = 'ENTRADA' AND ME.N_DOCUMENTO = ")));
    // An empty search binds nothing, so the only bound value is the invoice number.
    QCOMPARE(byInvoice.values, QVariantList{QStringLiteral("000123")});
    // The fixed lines keep their stored lengths.
    QCOMPARE(byInvoice.lines.at(0).size(), 90);
    QCOMPARE(byInvoice.lines.at(4).size(), 63);
}

void TestProductQueries::searchRules_data()
{
    QTest::addColumn<int>("hostIndex");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    struct Case {
        const char *name;
        QString search;
        QStringList expected;
    };
    // Each case runs once per host, named "host: case"; an empty expected list means nothing
    // matches and no error is raised.
    const QList<Case> cases = {
        {"empty box: everything", QString(), allInOrder},
        {"accents", QStringLiteral("AÇÚCAR"), {"1", "ABCDEFGHIJ"}},
        {"tilde", QStringLiteral("FEIJÃO"), {"2"}},
        {"quote", QStringLiteral("O'BRIEN"), {"4"}},
        {"percent is a wildcard", QStringLiteral("50%"), {"3", "5", "7"}},
        {"percent alone", QStringLiteral("%"), allInOrder},
        {"underscore alone", QStringLiteral("_"), allInOrder},
        {"underscore", QStringLiteral("PARAFUSO_"), {"6"}},
        {"three blanks", QStringLiteral("   "), {"8"}},
        {"code or description", QStringLiteral("1"), {"1", "2", "10", "6", "8", "4"}},
        {"whole GTIN", QStringLiteral("7891000007075"), {"7"}},
        {"GTIN of a longer text", QStringLiteral("7891000007075XYZ"), {"7"}},
        {"code of a 12 character text", QStringLiteral("ABCDEFGHIJKL"), {"ABCDEFGHIJ"}},
        {"300 characters", QString(300, QLatin1Char('A')), {}},
        {"9000 characters", QString(9000, QLatin1Char('X')), {}},
        {"9000 percent signs", QString(9000, QLatin1Char('%')), allInOrder},
        {"outside Windows-1252", QStringLiteral("ΩΩ €"), {}},
        {"emoji", QStringLiteral("CAFÉ ☕😀"), {}},
        {"injection: or true", QStringLiteral("' OR '1'='1"), {}},
        {"injection: statement", QStringLiteral("'; DROP TABLE PRODUTO; --"), {}},
        {"injection: union", QStringLiteral("X' UNION SELECT 1,2,3,4,5,6,7,8,9,10 FROM RDB$DATABASE --"), {}},
        {"injection: backslash", QStringLiteral("\\' OR 1=1 --"), {}},
        {"injection: double quotes", QStringLiteral("\" OR \"\"=\""), {}},
        {"injection: comment", QStringLiteral("1/*"), {}},
    };
    for (int h = 0; h < allHosts.size(); ++h)
        for (const Case &c : cases)
            QTest::addRow("%s: %s", qPrintable(fixtureHostName(allHosts.at(h))), c.name)
                << h << c.search << c.expected;
}

void TestProductQueries::searchRules()
{
    QFETCH(int, hostIndex);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    const FixtureHost h = allHosts.at(hostIndex);
    HostUnderTest *under = host(h);
    if (!under)
        QSKIP(qPrintable(TestDatabases::unavailableReason(h)));
    ProductList *list = load(under, search);
    QStringList codes = codesOf(list);
    // Only the full list is compared in order, because that order is the ORDER BY; other results
    // are compared as sets.
    if (expected != allInOrder) {
        codes.sort();
        expected.sort();
    }
    QCOMPARE(codes, expected);
    // The count text has to agree with the number of rows listed.
    QCOMPARE(under->catalogue->registrosText(), QStringLiteral("Registros.: %1").arg(expected.size()));
}

void TestProductQueries::invoiceNumbers_data()
{
    QTest::addColumn<int>("hostIndex");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("search");
    // Each entry is code:quantity, sorted, so one product listed twice shows up twice.
    QTest::addColumn<QStringList>("expected"); // code:quantity
    // Only Bexor and BexorLegacy, the hosts whose builder takes an invoice number.
    for (int h : {0, 3}) {
        const QByteArray name = fixtureHostName(allHosts.at(h)).toUtf8();
        QTest::addRow("%s: entries only, one product twice", name.constData())
            << h << "000123" << QString() << QStringList{"1:12", "1:3", "2:6"};
        QTest::addRow("%s: with a search", name.constData()) << h << "000123"
                                                             << "FEIJÃO" << QStringList{"2:6"};
        QTest::addRow("%s: other document", name.constData())
            << h << "NF-999" << QString() << QStringList{"4:2"};
        QTest::addRow("%s: quote in the number", name.constData())
            << h << "O'REILLY-1" << QString() << QStringList{"7:5"};
        QTest::addRow("%s: unknown number", name.constData()) << h << "999999" << QString() << QStringList{};
        QTest::addRow("%s: number not cut", name.constData())
            << h << "000123000123000123000" << QString() << QStringList{};
        QTest::addRow("%s: injection", name.constData()) << h << "' OR ''='" << QString() << QStringList{};
    }
}

void TestProductQueries::invoiceNumbers()
{
    QFETCH(int, hostIndex);
    QFETCH(QString, invoice);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    HostUnderTest *under = host(allHosts.at(hostIndex));
    if (!under)
        QSKIP(qPrintable(TestDatabases::unavailableReason(allHosts.at(hostIndex))));
    ProductList *list = load(under, search, invoice);
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows << list->value(row, ProductList::Codigo).toString() + QLatin1Char(':') +
                    list->value(row, ProductList::Qtde).toString();
    // Sorted because the query order does not separate rows of the same product.
    rows.sort();
    QCOMPARE(rows, expected);
}

void TestProductQueries::rowShape_data()
{
    QTest::addColumn<int>("hostIndex");
    for (int h = 0; h < allHosts.size(); ++h)
        QTest::newRow(qPrintable(fixtureHostName(allHosts.at(h)))) << h;
}

void TestProductQueries::rowShape()
{
    QFETCH(int, hostIndex);
    const FixtureHost h = allHosts.at(hostIndex);
    HostUnderTest *under = host(h);
    if (!under)
        QSKIP(qPrintable(TestDatabases::unavailableReason(h)));
    ProductList *list = load(under, QString());
    QCOMPARE(codesOf(list), allInOrder);
    // Both Bexor databases share the same expected values.
    const bool bexor = h == FixtureHost::Bexor || h == FixtureHost::BexorLegacy;
    // Row 0 is product 1, row 2 is product 2, row 9 is product 4.
    QCOMPARE(list->value(0, ProductList::Descricao).toString(), QStringLiteral("AÇÚCAR CRISTAL UNIÃO 1KG"));
    QCOMPARE(list->value(0, ProductList::Gtin).toString(), QStringLiteral("7891000001011"));
    QCOMPARE(list->value(0, ProductList::Und).toString(), QStringLiteral("KG"));
    QCOMPARE(list->value(9, ProductList::Und).toString(), QStringLiteral("UN"));
    QCOMPARE(list->value(0, ProductList::Categoria).toString(), QStringLiteral("MERCEARIA"));
    QCOMPARE(list->value(6, ProductList::Categoria).toString(), QStringLiteral("FERRAGENS"));
    QCOMPARE(list->value(2, ProductList::Descricao).toString(), QStringLiteral("FEIJÃO CARIOCA TIPO 1 1KG"));
    QCOMPARE(list->value(0, ProductList::ValorVenda).toDouble(), 4.99);
    // Only the Bexor hosts fill the wholesale and promotion prices; the others read 0.
    QCOMPARE(list->value(0, ProductList::ValorAtacado).toDouble(), bexor ? 4.5 : 0.0);
    QCOMPARE(list->value(2, ProductList::ValorPromocao).toDouble(), bexor ? 7.99 : 0.0);
    QCOMPARE(list->value(0, ProductList::Selecionado).toInt(), 0);
    QCOMPARE(list->value(0, ProductList::Qtde).toString(), QStringLiteral("1"));
    // The display text uses a decimal comma and two decimals.
    QCOMPARE(list->data(list->index(9, ProductList::ValorVenda)).toString(), QStringLiteral("89,90"));
    // Only the legacy database needs its text columns read through a conversion.
    QCOMPARE(under->catalogue->lastQuery().text().contains(QLatin1String("WIN1252")),
             h == FixtureHost::BexorLegacy);
}

void TestProductQueries::injectionLeavesTablesIntact()
{
    for (FixtureHost h : allHosts) {
        HostUnderTest *under = host(h);
        if (!under)
            continue;
        // The results are ignored; an error would escape load and fail the slot.
        load(under, QStringLiteral("'; DROP TABLE PRODUTO; --"));
        load(under, QStringLiteral("'); DELETE FROM materiais; --"));
        // All 11 products are still listed after the attempts.
        QCOMPARE(load(under, QString())->rowCount(), int(allInOrder.size()));
    }
    // The check comes after the loop, so a run with no server at all reports a skip instead of a
    // pass.
    if (m_hosts.empty())
        QSKIP("no test server configured");
}

QTEST_GUILESS_MAIN(TestProductQueries)
#include "tst_ProductQueries.moc"
