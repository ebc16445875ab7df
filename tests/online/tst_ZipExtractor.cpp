// Unpacking the model layouts archive: good archives, and hostile ones that must be refused
// without writing anything outside the folder or any partial file under a final name.
#include "ZipFixture.h"
#include "online/ZipExtractor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Unreadable paths give "<missing>", which no expected content equals.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every path under a folder, relative to it, sorted.
QStringList listing(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file cannot go unseen.
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // Sorting makes the result independent of directory order, so it can be compared with a
    // literal list.
    paths.sort();
    return paths;
}

// Runs the extraction and returns the text of any thrown std::exception, or empty on success;
// bound defaults to the extractor's own limit.
QString extractFailure(const QString &archive, const QString &folder,
                       qint64 bound = ZipExtractor::defaultMaxEntrySize)
{
    try {
        ZipExtractor::extractAll(archive, folder, bound);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// Lets the struct be used as a QTest data column and read with QFETCH.
Q_DECLARE_METATYPE(ZipFixtureEntry)

class tst_ZipExtractor : public QObject
{
    Q_OBJECT

    // Each test works in <tmp>/outside/dest, so that "outside" shows any escape.
    QTemporaryDir tmp;
    QString dest() const { return tmp.filePath(QStringLiteral("outside/dest")); }
    QString outside() const { return tmp.filePath(QStringLiteral("outside")); }
    // The archive lies beside "outside", not in it, so it never appears in the listings.
    QString archive() const { return tmp.filePath(QStringLiteral("test.zip")); }

  private slots:
    // The whole "outside" tree is removed and dest recreated, so every test starts with an empty
    // destination.
    void init()
    {
        QDir(outside()).removeRecursively();
        QVERIFY(QDir().mkpath(dest()));
    }

    void goodArchiveUnpacksAndReplaces()
    {
        // 101000 bytes of one letter, a large entry that compresses well under deflate.
        const QByteArray big(101000, 'd');
        // Covers a stored entry, UTF-8 names, a backslash separator that must become a subfolder,
        // and a "./" prefix that lands at the destination root.
        QCOMPARE(ZipFixture::write(archive(), {{"modelos/", {}, ZipFixtureEntry::Folder},
                                               {"modelos/gondola.fr3", "<stored/>", ZipFixtureEntry::Stored},
                                               {"modelos/grande.fr3", big},
                                               {"modelos/acentuação/é.fr3", "utf8"},
                                               {"modelos\\windows.fr3", "backslash"},
                                               {"./raiz.fr3", "root"}}),
                 QString());
        // An unrelated file placed in dest shows that extraction leaves other files there alone.
        QFile::copy(archive(), dest() + "/modelos.zip");
        QCOMPARE(extractFailure(archive(), dest()), QString());
        QCOMPARE(readAll(dest() + "/modelos/gondola.fr3"), QByteArray("<stored/>"));
        QCOMPARE(readAll(dest() + "/modelos/grande.fr3"), big);
        QCOMPARE(readAll(dest() + "/modelos/acentuação/é.fr3"), QByteArray("utf8"));
        QCOMPARE(readAll(dest() + "/modelos/windows.fr3"), QByteArray("backslash"));
        QCOMPARE(readAll(dest() + "/raiz.fr3"), QByteArray("root"));

        // The second archive holds only one entry; it replaces that file, and the files from the
        // first run stay.
        QCOMPARE(ZipFixture::write(archive(), {{"modelos/gondola.fr3", "<second run/>"}}), QString());
        QCOMPARE(extractFailure(archive(), dest()), QString());
        QCOMPARE(readAll(dest() + "/modelos/gondola.fr3"), QByteArray("<second run/>"));
        // The full tree under "outside": no temporary leftovers and nothing written beside dest.
        QCOMPARE(listing(outside()),
                 QStringList({"dest", "dest/modelos", "dest/modelos.zip", "dest/modelos/acentuação",
                              "dest/modelos/acentuação/é.fr3", "dest/modelos/gondola.fr3",
                              "dest/modelos/grande.fr3", "dest/modelos/windows.fr3", "dest/raiz.fr3"}));
    }

    // A harmless entry comes first: a refused archive writes nothing at all.
    void hostileEntriesAreRefused_data()
    {
        QTest::addColumn<ZipFixtureEntry>("hostile");
        // Every row names one entry with content "evil"; the kind defaults to a deflated file.
        const auto row = [](const char *tag, const QString &name,
                            ZipFixtureEntry::Kind kind = ZipFixtureEntry::Deflated) {
            QTest::newRow(tag) << ZipFixtureEntry{name, "evil", kind};
        };
        row("parent", "../evil.fr3");
        row("absolute", "/tmp/evil.fr3");
        row("deep parent", "modelos/../../evil.fr3");
        // A folder entry is checked like a file name.
        row("parent folder entry", "../evilfolder/", ZipFixtureEntry::Folder);
        row("backslash parent", "..\\evil.fr3");
        row("backslash deep parent", "modelos\\..\\..\\evil.fr3");
        row("backslash absolute", "\\evil.fr3");
        // Drive letters count as absolute paths, with either separator.
        row("drive letter", "C:\\evil.fr3");
        row("drive letter slash", "c:/evil.fr3");
        row("dot dot only", "..");
        // A symbolic link entry is refused whatever its target.
        row("symbolic link", "modelos/link", ZipFixtureEntry::SymbolicLink);
    }
    void hostileEntriesAreRefused()
    {
        QFETCH(ZipFixtureEntry, hostile);
        // The good entry comes first, so an extractor that writes before checking all entries
        // would leave it in dest.
        QCOMPARE(ZipFixture::write(archive(), {{"modelos/bom.fr3", "good"}, hostile}), QString());
        const QString failure = extractFailure(archive(), dest());
        QVERIFY2(failure.startsWith(QStringLiteral("Entrada recusada no arquivo compactado")),
                 qPrintable(failure));
        // Nothing at all in dest, not even the good entry: the test requires every name to be
        // checked before anything is written.
        QCOMPARE(listing(outside()), QStringList({"dest"}));
        // An absolute name must not be written at its absolute path either.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.fr3")));
    }

    void declaredSizeBeyondTheBoundIsRefused()
    {
        QCOMPARE(ZipFixture::write(archive(), {{"a.fr3", "small"}, {"b.fr3", QByteArray(2000, 'z')}}),
                 QString());
        // A bound of 1000 lets the 5-byte a.fr3 through but not the 2000-byte b.fr3, and the whole
        // archive is refused.
        const QString failure = extractFailure(archive(), dest(), 1000);
        QCOMPARE(failure,
                 QStringLiteral("Entrada recusada no arquivo compactado \"b.fr3\": tamanho declarado "
                                "de 2000 bytes acima do limite"));
        // a.fr3 is not written either, so declared sizes are checked before any writing starts.
        QCOMPARE(listing(outside()), QStringList({"dest"}));
    }

    // The CRC is known only after the last byte: the damaged file must not appear, not even
    // as a leftover temporary file; the entry extracted before it stays.
    void corruptedCrcLeavesNoPartialFile()
    {
        // b.fr3 is stored uncompressed, so its marker appears as raw bytes in the archive for
        // corrupt() to change.
        QCOMPARE(
            ZipFixture::write(archive(), {{"a.fr3", "first entry"},
                                          {"b.fr3", "MARKER-of-the-damaged-entry", ZipFixtureEntry::Stored}}),
            QString());
        QVERIFY(ZipFixture::corrupt(archive(), "MARKER"));
        // The CRC error names the entry, not the archive.
        QCOMPARE(extractFailure(archive(), dest()), QStringLiteral("b.fr3: CRC error"));
        // a.fr3 was written before b.fr3 failed and stays; b.fr3 leaves neither a final file nor a
        // temporary one.
        QCOMPARE(listing(outside()), QStringList({"dest", "dest/a.fr3"}));
    }

    // A folder link planted in the destination must not carry files out of it.
    void plantedLinkToOutsideIsRefused()
    {
        const QString elsewhere = tmp.filePath(QStringLiteral("outside/elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        // dest/modelos becomes a link to a sibling folder, so writing "modelos/x.fr3" by plain
        // path joining would land in elsewhere.
        QVERIFY(QFile::link(elsewhere, dest() + "/modelos"));
        QCOMPARE(ZipFixture::write(archive(), {{"modelos/x.fr3", "escaped"}}), QString());
        QCOMPARE(extractFailure(archive(), dest()),
                 QStringLiteral(
                     "Entrada recusada no arquivo compactado \"modelos/x.fr3\": caminho fora da pasta de "
                     "destino"));
        // Nothing went through the link.
        QCOMPARE(listing(elsewhere), QStringList());
    }

    void damagedArchiveGivesTheReadersMessage()
    {
        QFile file(archive());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An HTML body written as the archive, like an error page saved in place of the download.
        file.write("<html>NOT FOUND BODY</html>");
        file.close();
        // The reader's error is reported as the archive path, a colon and the reader's message.
        QCOMPARE(extractFailure(archive(), dest()), archive() + QStringLiteral(": Not a zip archive"));
    }
};

// Generates main(), which creates the application and runs the private slots.
QTEST_MAIN(tst_ZipExtractor)
#include "tst_ZipExtractor.moc"
