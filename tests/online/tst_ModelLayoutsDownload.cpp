// The "Baixar Layout" command end to end: real alert dialogs answered with keys, a real
// local HTTPS server, a temporary program folder.
#include "AlertAnswerer.h"
#include "TestHttpsServer.h"
#include "ZipFixture.h"
#include "online/ModelLayoutsDownload.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Same expected texts as in the download step tests, since this command shows the download step's
// mapped message in its error alert.
const QString serverDown = QStringLiteral("Infelizmente nosso SERVIDOR está temporariamente indisponível");
const QString tooSlow =
    QStringLiteral("Infelizmente o tempo de Download pode ter demorado mais que o normal");
const QString confirmation = QStringLiteral("Deseja baixar os Layouts Modelo ?");

// An unreadable file gives "<missing>", which never equals real or empty content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Builds the archive in a temporary folder that is deleted on return and hands back its bytes; a
// libzip failure gives empty bytes.
QByteArray archiveBytes(const QList<ZipFixtureEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    if (!ZipFixture::write(path, entries).isEmpty())
        return {};
    return readAll(path);
}

// A folder entry, a deflated 20000-byte file and a stored small file, so both compression methods
// are unpacked.
const QList<ZipFixtureEntry> goodEntries = {{"modelos/", {}, ZipFixtureEntry::Folder},
                                            {"modelos/Gondola 3 colunas.fr3", QByteArray(20000, 'g')},
                                            {"modelos/Preco.fr3", "<TfrxReport/>", ZipFixtureEntry::Stored}};

} // namespace

class tst_ModelLayoutsDownload : public QObject
{
    Q_OBJECT
    TestHttpsServer server;
    QTemporaryDir root;
    // Recreated empty before each test by init(), so every test starts with a clean program
    // folder.
    QString folder() const { return root.filePath(QStringLiteral("programa")); }
    // Where the command saves the downloaded archive inside the program folder.
    QString archive() const { return folder() + QStringLiteral("/modelos.zip"); }

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Runs before each test; it also puts the good archive back, because some tests replace or
    // remove the server's copy.
    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        server.putFile(QStringLiteral("modelos.zip"), archiveBytes(goodEntries));
    }

    void goodArchiveIsUnpackedIntoTheProgramFolder()
    {
        {
            // One key per alert in order: S answers the confirmation and Return closes the notice.
            // The block ends the answerer before the file checks.
            AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return});
            ModelLayoutsDownload::run(folder(), server.settings(QStringLiteral("ok")));
            QCOMPARE(answerer.seen.size(), 2);
            QCOMPARE(answerer.seen[0].title, QStringLiteral("CONFIRMAÇÃO"));
            QCOMPARE(answerer.seen[0].message, confirmation);
            // The notice comes after the unpacking, so its path is the modelos folder inside the
            // program folder.
            QCOMPARE(answerer.seen[1].title, QStringLiteral("AVISO"));
            // The message box shows CR LF as one line break.
            QCOMPARE(answerer.seen[1].message,
                     QStringLiteral("Modelos descompactados com sucesso na pasta: \n") + folder() +
                         "/modelos");
        }
        QCOMPARE(readAll(folder() + "/modelos/Gondola 3 colunas.fr3"), QByteArray(20000, 'g'));
        QCOMPARE(readAll(folder() + "/modelos/Preco.fr3"), QByteArray("<TfrxReport/>"));
        // The downloaded archive stays in the program folder, byte for byte what the server holds.
        QCOMPARE(readAll(archive()), readAll(server.serverFile(QStringLiteral("modelos.zip"))));

        // A second run replaces the archive and the unpacked files.
        server.putFile(QStringLiteral("modelos.zip"), archiveBytes({{"modelos/Preco.fr3", "<v2/>"}}));
        // A new answerer is needed because the first one's keys are used up and it went out of
        // scope.
        AlertAnswerer again({Qt::Key_S, Qt::Key_Return});
        ModelLayoutsDownload::run(folder(), server.settings(QStringLiteral("ok")));
        QCOMPARE(again.seen.size(), 2);
        // Only the file in the new archive is checked; the earlier Gondola file is not asserted
        // either way.
        QCOMPARE(readAll(folder() + "/modelos/Preco.fr3"), QByteArray("<v2/>"));
    }

    void declinedLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<int>("key");
        // Both N and Escape count as declining the confirmation.
        QTest::newRow("NÃO") << int(Qt::Key_N);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void declinedLeavesEverythingAsItWas()
    {
        QFETCH(int, key);
        // A previous archive is planted to prove that declining neither downloads over it nor
        // deletes it.
        QFile previous(archive());
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous archive");
        previous.close();
        const int requests = server.requestCount();
        AlertAnswerer answerer({key});
        ModelLayoutsDownload::run(folder(), server.settings(QStringLiteral("ok")));
        // Only the confirmation appears; declining ends the command without a further alert.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(readAll(archive()), QByteArray("previous archive"));
        // Nothing was unpacked: the folder holds just the planted archive.
        QCOMPARE(QDir(folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"modelos.zip"});
        // No request reached the server.
        QCOMPARE(server.requestCount(), requests);
    }

    // Each failure: the "ERRO" message, and the archive left in the folder (never unpacked).
    void failures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("trusted");
        // served = false removes the archive from the server, which gives a 404.
        QTest::addColumn<bool>("served");
        QTest::addColumn<QString>("message");

        QTest::newRow("404") << "ok" << true << false << "Erro: HTTP/1.1 404 Not Found";
        QTest::newRow("reset") << "reset" << true << true << serverDown;
        QTest::newRow("stall") << "stall" << true << true << tooSlow;
        QTest::newRow("untrusted") << "ok" << false << true
                                   << "Erro: SSL certificate problem: self-signed certificate";
    }
    void failures()
    {
        QFETCH(QString, mode);
        QFETCH(bool, trusted);
        QFETCH(bool, served);
        QFETCH(QString, message);

        // init() restores the file before the next row.
        if (!served)
            server.removeFile(QStringLiteral("modelos.zip"));
        // For the 404 row the server file is gone, so full holds readAll's "<missing>" marker
        // instead of archive bytes.
        const QByteArray full = readAll(server.serverFile(QStringLiteral("modelos.zip")));
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return});
        ModelLayoutsDownload::run(folder(), server.settings(mode, trusted));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].title, QStringLiteral("ERRO"));
        QCOMPARE(answerer.seen[1].message, message);
        const QByteArray left = readAll(archive());
        // The leftover must be shorter than the full archive and a prefix of it; qMax keeps the
        // bound at 1, so an empty leftover passes in every row.
        QVERIFY2(left.size() < qMax<qsizetype>(full.size(), 1) && (full.isEmpty() || full.startsWith(left)),
                 "the archive left is not empty or partial");
        // Only the archive is present: a failed download is never unpacked.
        QCOMPARE(QDir(folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"modelos.zip"});
    }

    void hostileArchiveIsRefused()
    {
        // The good entry comes first, yet nothing may be unpacked, not even that entry, as the
        // folder listing below requires.
        server.putFile(QStringLiteral("modelos.zip"),
                       archiveBytes({{"modelos/bom.fr3", "good"}, {"../fora.fr3", "evil"}}));
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return});
        ModelLayoutsDownload::run(folder(), server.settings(QStringLiteral("ok")));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].title, QStringLiteral("ERRO"));
        QCOMPARE(
            answerer.seen[1].message,
            QStringLiteral("Erro: \nEntrada recusada no arquivo compactado \"../fora.fr3\": caminho absoluto "
                           "ou fora da pasta de destino"));
        // "../fora.fr3" taken from the program folder would land in the temporary root, so that is
        // where an escaped file would appear.
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("fora.fr3"))));
        QCOMPARE(QDir(folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"modelos.zip"});
    }
};

// Generates main(), which creates the application and runs the private slots.
QTEST_MAIN(tst_ModelLayoutsDownload)
#include "tst_ModelLayoutsDownload.moc"
