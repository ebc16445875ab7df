/*
 * Checks the settings reader. Every getter returns its built-in value when the settings file is
 * absent or the entry is empty, and the file's value otherwise, with section and key matched
 * regardless of case. init points the reader at a file in a temporary folder and cleanup resets it
 * to the default path, so writeSettings only has to replace that file's contents between calls.
 * The cipher key and publisher key also get checks on their shape.
 */
#include "common/SystemSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Getter = QString (*)();
// Registers the plain function pointer type so the data table can carry each getter in a column.
Q_DECLARE_METATYPE(Getter)

class TestSystemSettings : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void defaultsAndOverrides_data();
    void defaultsAndOverrides();
    void shippedCipherKeyHasTheStatedAlphabet();
    void publisherKeyBytes();
    void fileBesideTheProgram();

  private:
    void writeSettings(const QByteArray &body);
    QTemporaryDir m_dir;
};

void TestSystemSettings::init()
{
    SystemSettings::setSettingsFile(m_dir.filePath("Tagmira.ini"));
}

void TestSystemSettings::cleanup()
{
    QFile::remove(m_dir.filePath("Tagmira.ini"));
    // An empty path sends the reader back to its default location, which fileBesideTheProgram
    // checks.
    SystemSettings::setSettingsFile(QString());
}

void TestSystemSettings::writeSettings(const QByteArray &body)
{
    QFile file(m_dir.filePath("Tagmira.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body);
}

void TestSystemSettings::defaultsAndOverrides_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shipped");
    QTest::newRow("Firebird password") << Getter(&SystemSettings::firebirdDefaultPassword) << "FirebirdSenha"
                                       << "masterkey";
    QTest::newRow("PostgreSQL user") << Getter(&SystemSettings::postgresDefaultUser) << "PostgresUsuario"
                                     << "postgres";
    QTest::newRow("PostgreSQL password")
        << Getter(&SystemSettings::postgresDefaultPassword) << "PostgresSenha"
        << "postgres";
    QTest::newRow("update server") << Getter(&SystemSettings::updateServerBaseUrl) << "ServidorAtualizacao"
                                   << "https://atualizacao.tagmira.com.br";
    QTest::newRow("publisher key") << Getter(&SystemSettings::updatePublisherKey) << "ChavePublicador"
                                   << "5c71c9e572bfb5ad81b450a974979fb532800dcbceb64248eba8a106abd4f635";
    QTest::newRow("ping host") << Getter(&SystemSettings::pingHost) << "HostPing"
                               << "www.google.com";
    QTest::newRow("extra CA file") << Getter(&SystemSettings::extraCaCertificatesFile) << "CertificadosCA"
                                   << "";
}

// Shipped value without a file, the file's value when set (names case-blind), the shipped value
// again for an empty entry.
void TestSystemSettings::defaultsAndOverrides()
{
    QFETCH(Getter, getter);
    QFETCH(QString, key);
    QFETCH(QString, shipped);
    QCOMPARE(getter(), shipped);
    // The section and key are written in capitals and the value has blanks around it, yet the
    // getter must still find the entry and return it trimmed to "valor-local".
    writeSettings("[SISTEMA]\n" + key.toUpper().toLatin1() + " = valor-local \n");
    QCOMPARE(getter(), QStringLiteral("valor-local"));
    // An entry with nothing after the equals sign counts as unset and gives the shipped value
    // back.
    writeSettings("[Sistema]\n" + key.toLatin1() + "=\n");
    QCOMPARE(getter(), shipped);
}

void TestSystemSettings::shippedCipherKeyHasTheStatedAlphabet()
{
    const QString key = SystemSettings::cipherKey();
    // 67 capital letters, 26 digits and one blank add up to 94, so the key can hold no other
    // characters.
    QCOMPARE(key.size(), 94);
    int letters = 0, digits = 0, blanks = 0;
    for (const QChar c : key) {
        letters += c >= u'A' && c <= u'Z';
        digits += c >= u'0' && c <= u'9';
        blanks += c == u' ';
    }
    QCOMPARE(letters, 67);
    QCOMPARE(digits, 26);
    QCOMPARE(blanks, 1);
}

void TestSystemSettings::publisherKeyBytes()
{
    QCOMPARE(SystemSettings::updatePublisherKeyBytes().size(), 32);
    // The 32 bytes are the decoded form of the 64 hexadecimal digits of the text key, so encoding
    // them back must give the same lower-case text.
    QCOMPARE(SystemSettings::updatePublisherKeyBytes().toHex(),
             SystemSettings::updatePublisherKey().toLatin1());
    writeSettings("[Sistema]\nChavePublicador=abc\n");
    // Three digits are too few for 32 bytes, so the bytes come back empty rather than partial.
    QVERIFY(SystemSettings::updatePublisherKeyBytes().isEmpty());
    writeSettings("[Sistema]\nChavePublicador=" + QByteArray(64, 'g') + "\n");
    // The right length but no valid hexadecimal digits still gives no bytes.
    QVERIFY(SystemSettings::updatePublisherKeyBytes().isEmpty());
    writeSettings("[Sistema]\nServidorAtualizacao=https://127.0.0.1:8443/\n");
    // The trailing slash of the configured address is dropped.
    QCOMPARE(SystemSettings::updateServerBaseUrl(), QStringLiteral("https://127.0.0.1:8443"));
}

void TestSystemSettings::fileBesideTheProgram()
{
    SystemSettings::setSettingsFile(QString());
    QCOMPARE(SystemSettings::settingsFile(), QCoreApplication::applicationDirPath() + "/Tagmira.ini");
}

QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_SystemSettings.moc"
