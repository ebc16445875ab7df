/*
 * Tests HostProduct's three predicates against folders laid out by makeEntries. Each data row
 * lists files, folders or symbolic links and the expected answers; the test switches the working
 * directory into a temporary folder, asks all three predicates, and restores the directory before
 * any comparison can fail and return early. The rows expect a marker to count only as an existing
 * file or a link to one: a folder of the same name, a dangling link or a link to a folder give
 * false. A separate case creates and removes the marker between calls, so answers must not be
 * cached.
 */
#include "common/HostProduct.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Marker files decide the companion system; each case lays out a folder and asks all three.
class TestHostProduct : public QObject {
    Q_OBJECT
private slots:
    void predicates_data();
    void predicates();
    void askedAfreshEachTime();
};

namespace {
// Entries: "name" a file, "name/" a folder, "name->target" a symbolic link.
void makeEntries(const QDir &dir, const QStringList &entries)
{
    for (const QString &e : entries) {
        if (e.endsWith('/')) {
            dir.mkpath(e.chopped(1));
        } else if (e.contains(QStringLiteral("->"))) {
            const QStringList parts = e.split(QStringLiteral("->"));
            QFile::link(dir.filePath(parts[1]), dir.filePath(parts[0]));
        } else {
            QFile f(dir.filePath(e));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
}
}  // namespace

void TestHostProduct::predicates_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("bexor");
    QTest::addColumn<bool>("quentix");
    QTest::addColumn<bool>("zimra");

    QTest::newRow("empty folder") << QStringList{} << false << false << false;
    // The first two predicates each expect String_Conexao.ini together with their own executable;
    // either file alone gives false.
    QTest::newRow("bexor") << QStringList{"String_Conexao.ini", "Velmora.exe"} << true << false << false;
    QTest::newRow("quentix") << QStringList{"String_Conexao.ini", "Quentix.exe"} << false << true << false;
    QTest::newRow("zimra") << QStringList{"Config.ini"} << false << false << true;
    QTest::newRow("ini alone") << QStringList{"String_Conexao.ini"} << false << false << false;
    QTest::newRow("executable alone") << QStringList{"Velmora.exe"} << false << false << false;
    QTest::newRow("quentix and zimra")
        << QStringList{"String_Conexao.ini", "Quentix.exe", "Config.ini"} << false << true << true;
    QTest::newRow("all three")
        << QStringList{"String_Conexao.ini", "Velmora.exe", "Quentix.exe", "Config.ini"} << true << true << true;
    QTest::newRow("folder named like a marker") << QStringList{"Config.ini/"} << false << false << false;
    QTest::newRow("link to an existing file") << QStringList{"real.ini", "Config.ini->real.ini"} << false << false
                                              << true;
    QTest::newRow("dangling link") << QStringList{"Config.ini->missing.ini"} << false << false << false;
    QTest::newRow("link to a folder") << QStringList{"d/", "Config.ini->d"} << false << false << false;
}

void TestHostProduct::predicates()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, bexor);
    QFETCH(bool, quentix);
    QFETCH(bool, zimra);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    makeEntries(QDir(tmp.path()), entries);
    const QString before = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    // All three are asked while the temporary folder is current, then the directory is restored
    // before QCOMPARE, whose failure returns from the test.
    const bool b = HostProduct::IsBexor(), q = HostProduct::IsQuentix(), z = HostProduct::IsZimra();
    QDir::setCurrent(before);
    QCOMPARE(b, bexor);
    QCOMPARE(q, quentix);
    QCOMPARE(z, zimra);
}

void TestHostProduct::askedAfreshEachTime()
{
    QTemporaryDir tmp;
    const QString before = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    QVERIFY(!HostProduct::IsZimra());
    // Created relative to the temporary folder, which is the current directory at this point.
    QFile f(QStringLiteral("Config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(HostProduct::IsZimra());
    QVERIFY(f.remove());
    QVERIFY(!HostProduct::IsZimra());
    QDir::setCurrent(before);
}

QTEST_GUILESS_MAIN(TestHostProduct)
#include "tst_hostproduct.moc"
