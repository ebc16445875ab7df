/*
 * Checks the text cipher: known cipher texts for fixed seeds, round trips with a random seed, edge
 * bytes, malformed input and a key taken from the settings. A cipher text is two hexadecimal
 * digits for the seed byte, then two per character, so "masterkey" with seed 0x2A gives 2 + 9 × 2
 * = 20 digits starting with "2A". Calls without a key argument read the key through
 * SystemSettings. init points SystemSettings at a file in a temporary folder that exists only when
 * a test writes it.
 */
#include "common/SystemSettings.h"
#include "common/UtilCriptografia.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

class TestUtilCriptografia : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void knownCipherTexts_data();
    void knownCipherTexts();
    void roundTrips_data();
    void roundTrips();
    void seedIsRandom();
    void byteEdges_data();
    void byteEdges();
    void oddLengths();
    void badCipherTexts_data();
    void badCipherTexts();
    void keyComesFromSettings();

  private:
    QTemporaryDir m_dir;
};

namespace
{

// The same text the settings return when no file overrides the key, so tests that pass it
// explicitly agree with those that rely on the default.
const QString shippedKey = QStringLiteral(
    "I4KVVZRB7CMHMCG06VI0ZK8K4U9WOQB67XPD3HJM3FSXHBWMCTOBDWDWSRQ577AARLUFR28HR YC68J8Z9SM60XP6ZX57L");

} // namespace

void TestUtilCriptografia::init()
{
    SystemSettings::setSettingsFile(m_dir.filePath("Tagmira.ini")); // no file: shipped defaults
}

void TestUtilCriptografia::cleanup()
{
    QFile::remove(m_dir.filePath("Tagmira.ini"));
    SystemSettings::setSettingsFile(QString());
}

// Values worked out apart from this code (by hand and with a separate script) from the
// algorithm: offset + code modulo 255, XOR the key, chained on the cipher byte.
void TestUtilCriptografia::knownCipherTexts_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("seed");
    QTest::addColumn<QString>("cipher");
    QTest::newRow("password") << "masterkey" << 0x2A << "2A789C48A17376BFEC1B";
    QTest::newRow("accents below 256") << QStringLiteral("Pão ç") << 0xC3 << "C35D75AF99D7";
}

void TestUtilCriptografia::knownCipherTexts()
{
    QFETCH(QString, plain);
    QFETCH(int, seed);
    QFETCH(QString, cipher);
    QCOMPARE(TUtilCriptografia::doCriptografar(plain, seed, shippedKey), cipher);
    // Deciphering takes no seed argument because the first pair of the cipher text supplies it.
    QCOMPARE(TUtilCriptografia::doDescriptografar(cipher), plain);
    QCOMPARE(TUtilCriptografia::doDescriptografar(cipher.toLower()), plain); // either letter case
}

void TestUtilCriptografia::roundTrips_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << "x";
    QTest::newRow("password") << "postgres";
    QTest::newRow("blanks and signs") << " a b!@#$%^&*()_+=-[]{};:'\",.<>/?\\|`~ ";
    QTest::newRow("Latin-1 letters") << QStringLiteral("ÁÉÍÓÚáéíóúÇçÃãÕõÑñüÿ");
    QString all;
    // Codes 0 and 255 are left out here; byteEdges covers them.
    for (int code = 1; code <= 254; ++code)
        all += QChar(code);
    QTest::newRow("every code 1 to 254") << all;
    QTest::newRow("longer than the key") << QString(300, u'k');
}

void TestUtilCriptografia::roundTrips()
{
    QFETCH(QString, plain);
    static const QRegularExpression capitalHex(QStringLiteral("^([0-9A-F]{2})*$"));
    const QString cipher = TUtilCriptografia::doCriptografar(plain);
    // Empty text gives an empty cipher text with no seed pair; otherwise there is one pair for the
    // seed and one per character, so 300 characters give 602 digits.
    QCOMPARE(cipher.size(), plain.isEmpty() ? 0 : 2 + 2 * plain.size());
    QVERIFY(capitalHex.match(cipher).hasMatch());
    QCOMPARE(TUtilCriptografia::doDescriptografar(cipher), plain);
}

void TestUtilCriptografia::seedIsRandom()
{
    QSet<QString> ciphers;
    for (int i = 0; i < 20; ++i) {
        const QString cipher = TUtilCriptografia::doCriptografar("segredo");
        QCOMPARE(TUtilCriptografia::doDescriptografar(cipher), QStringLiteral("segredo"));
        ciphers.insert(cipher);
    }
    // This fails only if all twenty encipherings picked the same seed.
    QVERIFY2(ciphers.size() > 1, "twenty encipherings gave one cipher text");
}

void TestUtilCriptografia::byteEdges_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("expected");
    const QString c0(QChar(0));
    const QString c255(QChar(255));
    // With the arithmetic done modulo 255, codes 0 and 255 land on the same cipher byte, so which
    // one comes back depends on the previous byte: after seed 10 both return 255, after seed 255
    // both return 0.
    QTest::newRow("code 0 comes back as 255") << 10 << c0 << c255;
    QTest::newRow("code 255 comes back") << 10 << c255 << c255;
    QTest::newRow("code 0 after byte 255") << 255 << c0 << c0;
    QTest::newRow("code 255 after byte 255") << 255 << c255 << c0;
    // The euro sign's code is above 255, so it cannot survive as one byte; the row only requires
    // some other single character of code 255 or less.
    QTest::newRow("code above 255 is lost") << 10 << QStringLiteral("€") << "not €";
}

void TestUtilCriptografia::byteEdges()
{
    QFETCH(int, seed);
    QFETCH(QString, plain);
    QFETCH(QString, expected);
    const QString back = TUtilCriptografia::doDescriptografar(
        TUtilCriptografia::doCriptografar(plain, seed, shippedKey), shippedKey);
    if (expected == u"not €")
        QVERIFY(back != plain && back.size() == 1 && back[0].unicode() <= 255);
    else
        QCOMPARE(back, expected);
}

void TestUtilCriptografia::oddLengths()
{
    const QString cipher = TUtilCriptografia::doCriptografar("ab", 0x10, shippedKey);
    QCOMPARE(TUtilCriptografia::doDescriptografar(cipher + "F"), QStringLiteral("ab")); // lone digit ignored
    // Three characters: the third is one hexadecimal digit and gives one character.
    QCOMPARE(TUtilCriptografia::doDescriptografar("2A5"), QStringLiteral("\""));
}

void TestUtilCriptografia::badCipherTexts_data()
{
    // Each row must throw: too short to hold a seed and one character, or containing a pair that
    // is not two hexadecimal digits, a minus sign inside a pair included.
    QTest::addColumn<QString>("cipher");
    QTest::newRow("one character") << "A";
    QTest::newRow("seed only") << "2A";
    QTest::newRow("seed not hexadecimal") << "ZZ41";
    QTest::newRow("pair not hexadecimal") << "2A4G";
    QTest::newRow("later pair not hexadecimal") << "2ADE74 C";
    QTest::newRow("sign in a pair") << "2A-1";
}

void TestUtilCriptografia::badCipherTexts()
{
    QFETCH(QString, cipher);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TUtilCriptografia::doDescriptografar(cipher));
}

// The key is a setting: a cipher text made with the shipped key does not decipher under another.
void TestUtilCriptografia::keyComesFromSettings()
{
    const QString cipher = TUtilCriptografia::doCriptografar("masterkey", 0x2A, shippedKey);
    QString otherKey = shippedKey;
    // Reversing keeps the length and characters of the shipped key but changes their order, which
    // gives a different key over the same alphabet.
    std::reverse(otherKey.begin(), otherKey.end());
    QFile file(m_dir.filePath("Tagmira.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Sistema]\nChaveCriptografia=" + otherKey.toLatin1() + "\n");
    // Closing flushes the file before the settings are read back.
    file.close();
    QCOMPARE(SystemSettings::cipherKey(), otherKey);
    QVERIFY(TUtilCriptografia::doDescriptografar(cipher) != QStringLiteral("masterkey"));
    // Without key arguments both calls use the new key from the file, so the round trip still
    // succeeds.
    QCOMPARE(TUtilCriptografia::doDescriptografar(TUtilCriptografia::doCriptografar("masterkey")),
             QStringLiteral("masterkey"));
}

QTEST_GUILESS_MAIN(TestUtilCriptografia)
#include "tst_UtilCriptografia.moc"
