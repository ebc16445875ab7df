// The connection setup reads the companion system's settings file, never shows a failure, and
// leaves the failure to the product load that follows.
#include "CompanionFolder.h"
#include "TestDatabases.h"
#include "catalogue/ConexaoSetup.h"
#include "catalogue/ProductCatalogue.h"
#include "common/UtilCriptografia.h"
#include "common/db/DbConnection.h"
#include "common/db/DbError.h"

#include <QtTest>

// Fixture databases are created once, on whichever servers are reachable. Each test skips itself
// when the server it needs is unavailable.
class TestConexaoSetup : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void firebirdDefaultsAndFixedPort();
    void emptyHostnameOpensTheFileLocally();
    void zimraSettings_data();
    void zimraSettings();
    void failuresAreSilentAndReportedByTheProductLoad_data();
    void failuresAreSilentAndReportedByTheProductLoad();

  private:
    // An empty reason means the server for that host is available.
    QString skipReason(FixtureHost host) { return TestDatabases::unavailableReason(host); }
    TestDbParams m_bexor;
    TestDbParams m_zimra;
};

void TestConexaoSetup::initTestCase()
{
    // Creation errors fail the whole case. An unreachable server leaves its params untouched,
    // which the failure rows detect by an empty database name.
    try {
        if (skipReason(FixtureHost::Bexor).isEmpty())
            m_bexor = TestDatabases::createOnServer(FixtureHost::Bexor);
        if (skipReason(FixtureHost::Zimra).isEmpty())
            m_zimra = TestDatabases::createOnServer(FixtureHost::Zimra);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

// For both Firebird markers the setup must replace the driver and port set beforehand with
// Firebird, localhost, 3050 and SYSDBA, ignoring Port=9999. The connection must then open with the
// password that TestServerDefaults supplies.
void TestConexaoSetup::firebirdDefaultsAndFixedPort()
{
    if (!skipReason(FixtureHost::Bexor).isEmpty())
        QSKIP(qPrintable(skipReason(FixtureHost::Bexor)));
    // Kept alive across the loop so the default credentials point at the test server.
    TestServerDefaults defaults;
    for (const char *marker : {"Velmora.exe", "Quentix.exe"}) {
        // A fresh folder per marker, so only one executable marker is present at a time.
        CompanionFolder folder;
        folder.write(QString::fromLatin1(marker), {});
        // Only the database: user SYSDBA, the default password, localhost; a port key is ignored.
        folder.write(
            QStringLiteral("String_Conexao.ini"),
            QStringLiteral("[conexao]\r\nDATABASE=%1\r\nPort=9999\r\n").arg(m_bexor.database).toUtf8());
        DbConnection conexao;
        conexao.setDriver(DbConnection::Driver::PostgreSQL);
        conexao.setPort(QStringLiteral("1234"));
        ConexaoSetup::doConfiguraConexao(conexao);
        QCOMPARE(conexao.driver(), DbConnection::Driver::Firebird);
        QCOMPARE(conexao.hostName(), QStringLiteral("localhost"));
        QCOMPARE(conexao.port(), QStringLiteral("3050"));
        QCOMPARE(conexao.userName(), QStringLiteral("SYSDBA"));
        QCOMPARE(conexao.databaseName(), m_bexor.database);
        QVERIFY2(conexao.isOpen(), marker);
    }
}

// An embedded fixture has an empty host name, and the setup then opens the file locally. The
// fixture holds 11 products, shown in the count text after an unfiltered load.
void TestConexaoSetup::emptyHostnameOpensTheFileLocally()
{
    QTemporaryDir dir;
    const TestDbParams params =
        TestDatabases::createEmbedded(dir.filePath(QStringLiteral("LOJA.FDB")), FixtureHost::Bexor);
    CompanionFolder folder(params);
    QCOMPARE(params.hostName, QString());
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    QVERIFY(conexao.isEmbedded());
    QVERIFY(conexao.isOpen());
    ProductCatalogue catalogue(conexao);
    catalogue.doCarregaProdutos(QString(), QString());
    QCOMPARE(catalogue.registrosText(), QStringLiteral("Registros.: 11"));
}

// The section name's case varies to show that the lookup ignores case. Without SENHA the default
// password is used; without PORTA the port falls back to 5432.
void TestConexaoSetup::zimraSettings_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<bool>("withPort");
    QTest::newRow("enciphered password, port") << "CONEXAO" << true << true;
    QTest::newRow("section in mixed case") << "Conexao" << true << true;
    QTest::newRow("no password: the default, unchanged") << "CONEXAO" << false << true;
    QTest::newRow("no port: 5432") << "conexao" << true << false;
}

void TestConexaoSetup::zimraSettings()
{
    if (!skipReason(FixtureHost::Zimra).isEmpty())
        QSKIP(qPrintable(skipReason(FixtureHost::Zimra)));
    QFETCH(QString, section);
    QFETCH(bool, withPassword);
    QFETCH(bool, withPort);
    TestServerDefaults defaults;
    CompanionFolder folder;
    QString ini = QStringLiteral("[%1]\r\nSERVIDOR=%2\r\nBANCO=%3\r\nUSUARIO=%4\r\n")
                      .arg(section, m_zimra.hostName, m_zimra.database, m_zimra.user);
    // The password must be written enciphered with the program's own cipher for the connection to
    // open.
    if (withPassword)
        ini += QStringLiteral("SENHA=%1\r\n").arg(TUtilCriptografia::doCriptografar(m_zimra.password));
    if (withPort)
        ini += QStringLiteral("PORTA=%1\r\n").arg(m_zimra.port);
    folder.write(QStringLiteral("Config.ini"), ini.toUtf8());
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    QCOMPARE(conexao.driver(), DbConnection::Driver::PostgreSQL);
    QCOMPARE(conexao.databaseName(), m_zimra.database);
    QCOMPARE(conexao.userName(), m_zimra.user);
    if (withPort) {
        QVERIFY(conexao.isOpen());
    } else {
        QCOMPARE(conexao.port(), QStringLiteral("5432"));
        // Without PORTA the connection can only open when the test server itself listens on 5432.
        QVERIFY(!conexao.isOpen() || m_zimra.port == QLatin1String("5432"));
    }
}

// Each row gives the settings file name, its contents and a fragment the load's error message must
// contain, compared without regard to case.
void TestConexaoSetup::failuresAreSilentAndReportedByTheProductLoad_data()
{
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expectedError");
    // %DB% is the fixture database, %HOST% and %PORT% its server.
    QTest::newRow("wrong password") << "String_Conexao.ini"
                                    << "[Conexao]\nDatabase=%DB%\nHostname=%HOST%\nPassword=wrong-password\n"
                                    << "password";
    QTest::newRow("missing database file") << "String_Conexao.ini"
                                           << "[Conexao]\nDatabase=/nonexistent/NOPE.FDB\nHostname=%HOST%\n"
                                           << "NOPE.FDB";
    QTest::newRow("missing file, no server") << "String_Conexao.ini"
                                             << "[Conexao]\nDatabase=/nonexistent/NOPE.FDB\nHostname=\n"
                                             << "NOPE.FDB";
    QTest::newRow("server refuses") << "Config.ini"
                                    << "[CONEXAO]\nSERVIDOR=127.0.0.1\nPORTA=1\nBANCO=loja\n"
                                    << "Connection refused";
    // A SENHA that is not valid cipher text still lets the setup return quietly; the later load
    // must fail with a message naming the database.
    QTest::newRow("SENHA is not cipher text")
        << "Config.ini"
        << "[CONEXAO]\nSERVIDOR=%HOST%\nPORTA=%PORT%\nBANCO=loja\nSENHA=XYZ\n"
        << "loja";
}

void TestConexaoSetup::failuresAreSilentAndReportedByTheProductLoad()
{
    QFETCH(QString, settingsFile);
    QFETCH(QString, settings);
    QFETCH(QString, expectedError);
    // The file name picks the engine: String_Conexao.ini means Firebird, and Config.ini means the
    // PostgreSQL fixture.
    const bool firebird = settingsFile == QLatin1String("String_Conexao.ini");
    const TestDbParams &target = firebird ? m_bexor : m_zimra;
    // Rows with placeholders need a fixture and skip when its database name is empty. Rows without
    // placeholders run even with no server.
    if (settings.contains(QLatin1String("%")) && target.database.isEmpty())
        QSKIP(qPrintable(skipReason(firebird ? FixtureHost::Bexor : FixtureHost::Zimra)));
    TestServerDefaults defaults;
    CompanionFolder folder;
    // Without a marker beside it, String_Conexao.ini would not be taken as a Firebird companion's
    // settings.
    if (firebird)
        folder.write(QStringLiteral("Velmora.exe"), {});
    // The replacement works on this row's fetched copy, so no row sees another row's
    // substitutions.
    settings.replace(QLatin1String("%DB%"), target.database)
        .replace(QLatin1String("%HOST%"), target.hostName)
        .replace(QLatin1String("%PORT%"), target.port);
    folder.write(settingsFile, settings.toUtf8());

    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao); // returns normally, says nothing
    QVERIFY(!conexao.isOpen());

    // The load must throw DbError carrying the database message and leave the product list
    // inactive and empty, with blank count text.
    ProductCatalogue catalogue(conexao);
    try {
        catalogue.doCarregaProdutos(QStringLiteral("ARROZ"), QString());
        QFAIL("the product load should report the database's error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(expectedError, Qt::CaseInsensitive), qPrintable(e.message()));
    }
    QVERIFY(!catalogue.cdsProdutos()->isActive());
    QCOMPARE(catalogue.cdsProdutos()->rowCount(), 0);
    QCOMPARE(catalogue.registrosText(), QString());
}

QTEST_GUILESS_MAIN(TestConexaoSetup)
#include "tst_ConexaoSetup.moc"
