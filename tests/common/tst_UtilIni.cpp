/*
 * Checks the INI helpers against files in a fresh temporary working folder per test, because
 * relative and empty file names are resolved against the current folder at every call. Reads match
 * section and key names regardless of case, trim blanks and strip one pair of matching quotes.
 * They fall back to the caller's default when the file, section or key is missing, and integers
 * and booleans are parsed from the same text. Writes replace or add a single line while keeping
 * the file's other lines, its line breaks and its encoding, and they throw std::runtime_error when
 * the file cannot be written.
 */
#include "common/UtilIni.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

// Each test works in a fresh temporary working folder.
class TestUtilIni : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void readString_data();
    void readString();
    void encodings();
    void missingFileGivesDefaults();
    void emptyNameMeansConfigIni();
    void workingFolderAskedEachCall();
    void readInteger_data();
    void readInteger();
    void readBoolean_data();
    void readBoolean();
    void writesCreateAndReplace();
    void writesKeepTheRestOfTheFile();
    void writeRefused_data();
    void writeRefused();

  private:
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray fileBytes(const QString &name);
    // Held on the heap so init can create a new folder for each test and cleanup can remove it; a
    // plain member would last for the whole run.
    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestUtilIni::init()
{
    // Remembered so cleanup can put the process back where it started.
    m_previous = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // From here on every relative file name in the test lands in the temporary folder.
    QDir::setCurrent(m_dir->path());
}

void TestUtilIni::cleanup()
{
    // Leaves the folder before deleting it, so the process is not sitting inside the folder being
    // removed.
    QDir::setCurrent(m_previous);
    delete m_dir;
    m_dir = nullptr;
}

void TestUtilIni::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestUtilIni::fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A single file that exercises most reading rules. It has a comment line, a key before any
// section, names and values padded with blanks, several quoting forms, an equals sign inside a
// value, a commented-out key, a line without an equals sign, a duplicated key, and the same
// section name twice in different case, all with CRLF breaks.
const QByteArray connectionFile = "; comentario\r\n"
                                  "Solto=antes de qualquer secao\r\n"
                                  "[CONEXAO]\r\n"
                                  "  Servidor =  localhost  \r\n"
                                  "User_Name=SYSDBA\r\n"
                                  "SENHA=\r\n"
                                  "Aspas=\"abc def\"\r\n"
                                  "Simples=' x '\r\n"
                                  "Mistas=\"abc'\r\n"
                                  "UmaAspa=\"\r\n"
                                  "Url=http://h/?a=b\r\n"
                                  ";Porta=3050\r\n"
                                  "SemIgual\r\n"
                                  "Duplicada=primeira\r\n"
                                  "Duplicada=segunda\r\n"
                                  "\r\n"
                                  "[Outra]\r\n"
                                  "Porta=3051\r\n"
                                  "[conexao]\r\n"
                                  "Extra=da segunda secao\r\n";

void TestUtilIni::readString_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("section written in capitals") << "Conexao"
                                                 << "User_Name"
                                                 << "SYSDBA";
    QTest::newRow("key in other case") << "CONEXAO"
                                       << "user_name"
                                       << "SYSDBA";
    QTest::newRow("blanks around name and value") << "conexao"
                                                  << "servidor"
                                                  << "localhost";
    // An empty value still means the key was found, so the empty string is returned and not the
    // default.
    QTest::newRow("empty value is not the default") << "Conexao"
                                                    << "SENHA"
                                                    << "";
    QTest::newRow("double quotes removed") << "Conexao"
                                           << "Aspas"
                                           << "abc def";
    // The outer blanks are trimmed first, then the quotes are stripped, so the blanks inside the
    // quotes survive.
    QTest::newRow("single quotes removed, inner blanks kept") << "Conexao"
                                                              << "Simples"
                                                              << " x ";
    // The opening and closing quotes differ, so nothing is removed.
    QTest::newRow("unmatched quotes kept") << "Conexao"
                                           << "Mistas"
                                           << "\"abc'";
    QTest::newRow("a lone quote kept") << "Conexao"
                                       << "UmaAspa"
                                       << "\"";
    // Only the first equals sign splits the name from the value.
    QTest::newRow("value after the first equals sign") << "Conexao"
                                                       << "Url"
                                                       << "http://h/?a=b";
    QTest::newRow("commented key missing") << "Conexao"
                                           << "Porta"
                                           << "<padrao>";
    // A bare name is read as a key with an empty value.
    QTest::newRow("line without equals sign is empty") << "Conexao"
                                                       << "SemIgual"
                                                       << "";
    QTest::newRow("first of duplicate keys") << "Conexao"
                                             << "Duplicada"
                                             << "primeira";
    QTest::newRow("key of another section") << "Outra"
                                            << "Porta"
                                            << "3051";
    // Keys are looked up only in the named section.
    QTest::newRow("key only in another section") << "Outra"
                                                 << "Servidor"
                                                 << "<padrao>";
    QTest::newRow("missing section") << "Nada"
                                     << "Servidor"
                                     << "<padrao>";
    // Lines before the first section header belong to no section.
    QTest::newRow("line before any section") << "Conexao"
                                             << "Solto"
                                             << "<padrao>";
}

void TestUtilIni::readString()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeFile("String_Conexao.ini", connectionFile);
    QCOMPARE(TUtilIni::doLeString("String_Conexao.ini", section, key, "<padrao>"), expected);
}

void TestUtilIni::encodings()
{
    QStringEncoder latin("windows-1252");
    // The bytes are windows-1252 with no byte order mark, and the read must still decode ã, ç and
    // ú.
    writeFile("latin.ini", latin(QStringLiteral("[Produto]\r\nDescricao=Pão de açúcar\r\n")));
    QCOMPARE(TUtilIni::doLeString("latin.ini", "produto", "descricao", ""), QStringLiteral("Pão de açúcar"));

    // A UTF-8 file marked by its byte order mark.
    writeFile("bom.ini", "\xEF\xBB\xBF[Produto]\nDescricao=" + QStringLiteral("Pão").toUtf8() + "\n");
    QCOMPARE(TUtilIni::doLeString("bom.ini", "Produto", "Descricao", ""), QStringLiteral("Pão"));
    TUtilIni::doGravaString("bom.ini", "Produto", "Unidade", QStringLiteral("Caixa c/ 12"));
    // After the write, the mark, the UTF-8 bytes and the plain \n breaks are all still there, and
    // the new key follows the last one in the section.
    QCOMPARE(fileBytes("bom.ini"), "\xEF\xBB\xBF[Produto]\nDescricao=" + QStringLiteral("Pão").toUtf8() +
                                       "\nUnidade=Caixa c/ 12\n");

    // At most 2047 characters come back, after the quotes are gone.
    writeFile("longo.ini", "[S]\nK=\"" + QByteArray(3000, 'x') + "\"\n");
    // The 3000 x's are inside quotes: the quotes go and the result is cut to 2047 characters.
    QCOMPARE(TUtilIni::doLeString("longo.ini", "S", "K", ""), QString(2047, u'x'));
}

void TestUtilIni::missingFileGivesDefaults()
{
    QCOMPARE(TUtilIni::doLeString("nao_existe.ini", "S", "K", "padrao"), QStringLiteral("padrao"));
    QCOMPARE(TUtilIni::doLeInteger("nao_existe.ini", "S", "K", 7), 7);
    QCOMPARE(TUtilIni::doLeBoolean("nao_existe.ini", "S", "K", true), true);
    QVERIFY(!QFile::exists("nao_existe.ini")); // reading never creates the file
}

void TestUtilIni::emptyNameMeansConfigIni()
{
    writeFile("Config.ini", "[CONEXAO]\nHOST=127.0.0.1\n");
    QCOMPARE(TUtilIni::doLeString("", "Conexao", "Host", ""), QStringLiteral("127.0.0.1"));
    TUtilIni::doGravaString("", "CONEXAO", "PORTA", "5432");
    QCOMPARE(TUtilIni::doLeString("Config.ini", "CONEXAO", "PORTA", ""), QStringLiteral("5432"));
    // The full path is the current folder followed by Config.ini.
    QCOMPARE(TUtilIni::doCaminhoArquivo(""), QDir::currentPath() + "/Config.ini");
}

void TestUtilIni::workingFolderAskedEachCall()
{
    writeFile("Config.ini", "[S]\nK=raiz\n");
    QDir().mkdir("sub");
    writeFile("sub/Config.ini", "[S]\nK=sub\n");
    QCOMPARE(TUtilIni::doLeString("", "S", "K", ""), QStringLiteral("raiz"));
    // Moving the working folder changes which Config.ini an empty name refers to.
    QDir::setCurrent("sub");
    QCOMPARE(TUtilIni::doLeString("", "S", "K", ""), QStringLiteral("sub"));
    // No caching either: a change on disk is seen by the next read.
    writeFile("Config.ini", "[S]\nK=mudou\n");
    QCOMPARE(TUtilIni::doLeString("", "S", "K", ""), QStringLiteral("mudou"));
}

void TestUtilIni::readInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("blanks around") << QByteArray("  7  ") << 7;
    QTest::newRow("0x hexadecimal") << QByteArray("0x1F") << 31;
    QTest::newRow("0X mixed case") << QByteArray("0X1f") << 31;
    QTest::newRow("dollar hexadecimal") << QByteArray("$1F") << 31;
    // "$FFFFFFFF" is 4294967295, which fills all 32 bits and reads as the signed value -1.
    QTest::newRow("hexadecimal fills 32 bits") << QByteArray("$FFFFFFFF") << -1;
    // Quotes are stripped before parsing, as they are for strings.
    QTest::newRow("quoted number") << QByteArray("\"12\"") << 12;
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // One past the int range is a failure and gives the default, not a wrapped value.
    QTest::newRow("too large") << QByteArray("2147483648") << -99;
    QTest::newRow("letters") << QByteArray("abc") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("bare 0x") << QByteArray("0x") << -99;
    QTest::newRow("bad hex digit") << QByteArray("0x1G") << -99;
    QTest::newRow("trailing letters") << QByteArray("12abc") << -99;
    QTest::newRow("decimal point") << QByteArray("1.5") << -99;
}

void TestUtilIni::readInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    writeFile("n.ini", "[S]\nK=" + text + "\n");
    // -99 is expected only in failure rows, so any parse failure shows up as the default.
    QCOMPARE(TUtilIni::doLeInteger("n.ini", "S", "K", -99), expected);
}

void TestUtilIni::readBoolean_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0") << QByteArray("K=0") << true << false;
    QTest::newRow("1") << QByteArray("K=1") << false << true;
    // Any non-zero integer reads as true, not just 1.
    QTest::newRow("2") << QByteArray("K=2") << false << true;
    QTest::newRow("missing, default true") << QByteArray("X=0") << true << true;
    QTest::newRow("missing, default false") << QByteArray("X=1") << false << false;
    // Text that is not an integer, even "true", gives the default.
    QTest::newRow("word, default true") << QByteArray("K=sim") << true << true;
    QTest::newRow("word, default false") << QByteArray("K=true") << false << false;
}

void TestUtilIni::readBoolean()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    writeFile("b.ini", "[S]\n" + line + "\n");
    QCOMPARE(TUtilIni::doLeBoolean("b.ini", "S", "K", fallback), expected);
}

void TestUtilIni::writesCreateAndReplace()
{
    TUtilIni::doGravaBoolean("novo.ini", "Geral", "Ativo", true);
    // A new file gets the section header and the key with CRLF breaks, and booleans are written as
    // 1 and 0.
    QCOMPARE(fileBytes("novo.ini"), QByteArray("[Geral]\r\nAtivo=1\r\n"));
    QCOMPARE(TUtilIni::doLeBoolean("novo.ini", "Geral", "Ativo", false), true);

    // Names match regardless of case, so this rewrites Ativo in Geral and keeps the spelling
    // already in the file; the next call adds Porta to the same section.
    TUtilIni::doGravaBoolean("novo.ini", "GERAL", "ATIVO", false);
    TUtilIni::doGravaInteger("novo.ini", "geral", "Porta", -3050);
    // A new section goes at the end of the file, after a blank line.
    TUtilIni::doGravaString("novo.ini", "Conexao", "Senha", " com brancos ");
    QCOMPARE(fileBytes("novo.ini"),
             QByteArray("[Geral]\r\nAtivo=0\r\nPorta=-3050\r\n\r\n[Conexao]\r\nSenha= com brancos \r\n"));
    QCOMPARE(TUtilIni::doLeInteger("novo.ini", "Geral", "Porta", 0), -3050);
    // The value is written with its blanks but read back trimmed.
    QCOMPARE(TUtilIni::doLeString("novo.ini", "Conexao", "Senha", ""), QStringLiteral("com brancos"));
}

// A write changes one line and keeps the rest, the line breaks and the encoding of the file.
void TestUtilIni::writesKeepTheRestOfTheFile()
{
    QStringEncoder latin("windows-1252");
    const QByteArray before = latin(QStringLiteral("; configuração\n[CONEXAO]\nServidor=a\nPorta=3050\n\n"
                                                   "[Loja]\nNome=Pão\n"));
    writeFile("Config.ini", before);
    // Rewrites Servidor=a in place, and the key keeps its existing spelling.
    TUtilIni::doGravaString("", "conexao", "SERVIDOR", "b");
    // The new key goes after the last key of CONEXAO, before the blank line that separates it from
    // Loja.
    TUtilIni::doGravaString("", "Conexao", "Base", "dados");
    const QByteArray after =
        latin(QStringLiteral("; configuração\n[CONEXAO]\nServidor=b\nPorta=3050\nBase=dados\n\n"
                             "[Loja]\nNome=Pão\n"));
    QCOMPARE(fileBytes("Config.ini"), after);
}

void TestUtilIni::writeRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing folder") << "pasta_inexistente/Config.ini";
    QTest::newRow("read-only file") << "somente_leitura.ini";
    QTest::newRow("a folder of that name") << "pasta.ini";
}

void TestUtilIni::writeRefused()
{
    QFETCH(QString, file);
    // Both obstacles are set up for every row, since init gives each row a fresh folder.
    writeFile("somente_leitura.ini", "[S]\nK=1\n");
    // Read-only for everyone, so a write to it must be refused.
    QFile::setPermissions("somente_leitura.ini", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir().mkdir("pasta.ini");
    try {
        TUtilIni::doGravaInteger(file, "S", "K", 2);
        QFAIL("the write was not refused");
    } catch (const std::runtime_error &e) {
        // The message carries the absolute path, built from the current folder and the relative
        // name.
        QCOMPARE(QString::fromUtf8(e.what()), "Unable to write to " + QDir::currentPath() + "/" + file);
    }
    // In every row, the refused write leaves the existing read-only file untouched.
    QCOMPARE(fileBytes("somente_leitura.ini"), QByteArray("[S]\nK=1\n"));
}

QTEST_GUILESS_MAIN(TestUtilIni)
#include "tst_UtilIni.moc"
