// The demo companion folder that scripts/make-demo.sh builds: an embedded Firebird catalogue of
// realistic products that the program opens with no server.
#include "CompanionFolder.h"
#include "catalogue/ConexaoSetup.h"
#include "catalogue/ProductCatalogue.h"
#include "common/db/DbConnection.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

class TestDemoCatalogue : public QObject
{
    Q_OBJECT
  private slots:
    void demoFolderOpensWithoutServer();

  private:
    void runScript(const QString &demo);
};

// Runs the script through bash with the build folder and the target folder, allowing two minutes.
// A non-zero exit fails and shows the script's error output.
void TestDemoCatalogue::runScript(const QString &demo)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(TAGMIRA_SOURCE_DIR "/scripts/make-demo.sh"),
                                          QStringLiteral(TAGMIRA_BINARY_DIR), demo});
    QVERIFY(script.waitForFinished(120000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
}

// EAN-13 check: weights 1 and 3 alternate over the first 12 digits, and the last digit brings the
// sum up to a multiple of 10. E.g. 7,8,9 then nine zeros sum to 7+24+9 = 40, so the check digit is
// (10-0)%10 = 0.
static bool validEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
    return code.at(12).digitValue() == (10 - sum % 10) % 10;
}

void TestDemoCatalogue::demoFolderOpensWithoutServer()
{
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo"));
    runScript(demo);
    QVERIFY(QFileInfo::exists(demo + QStringLiteral("/DEMO.FDB")));

    const QString previous = QDir::currentPath();
    QDir::setCurrent(demo);
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    QVERIFY(conexao.isEmbedded());
    QVERIFY(conexao.isOpen());
    ProductCatalogue catalogue(conexao);
    catalogue.doCarregaProdutos(QString(), QString());
    const ProductList *list = catalogue.cdsProdutos();
    QVERIFY(list->rowCount() >= 2000);

    // The sets and counters check variety: GTINs all unique, at least 10 groups, more than 200
    // descriptions with non-ASCII letters, and wholesale and promotional prices on some rows but
    // not all.
    QSet<QString> gtins;
    QSet<QString> groups;
    int accented = 0;
    int wholesale = 0;
    int promotional = 0;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString gtin = list->value(row, ProductList::Gtin).toString();
        QVERIFY2(gtin.startsWith(QLatin1String("789")) && validEan13(gtin), qPrintable(gtin));
        gtins.insert(gtin);
        groups.insert(list->value(row, ProductList::Categoria).toString());
        const QString description = list->value(row, ProductList::Descricao).toString();
        // A description whose Latin-1 and UTF-8 encodings differ holds a character outside ASCII.
        accented += description.toLatin1() != description.toUtf8();
        wholesale += list->value(row, ProductList::ValorAtacado).toDouble() > 0;
        promotional += list->value(row, ProductList::ValorPromocao).toDouble() > 0;
        QVERIFY(list->value(row, ProductList::ValorVenda).toDouble() > 0);
        QVERIFY(!list->value(row, ProductList::Und).toString().isEmpty());
    }
    QCOMPARE(gtins.size(), list->rowCount());
    QVERIFY(groups.size() >= 10);
    QVERIFY(accented > 200);
    QVERIFY(wholesale > 100 && wholesale < list->rowCount());
    QVERIFY(promotional > 50 && promotional < list->rowCount());

    // Stock entries under an invoice number set the quantities.
    catalogue.doCarregaProdutos(QString(), QStringLiteral("000101"));
    QVERIFY(list->rowCount() > 0);
    for (int row = 0; row < list->rowCount(); ++row)
        QVERIFY(list->value(row, ProductList::Qtde).toDouble() >= 1);
    // The connection is closed and the folder left before the script runs a second time.
    conexao.close();
    QDir::setCurrent(previous);

    // A second run keeps the database as it is.
    const QDateTime created = QFileInfo(demo + QStringLiteral("/DEMO.FDB")).lastModified();
    runScript(demo);
    QCOMPARE(QFileInfo(demo + QStringLiteral("/DEMO.FDB")).lastModified(), created);
}

QTEST_GUILESS_MAIN(TestDemoCatalogue)
#include "tst_DemoCatalogue.moc"
