// The "Atualizar Sistema" command end to end in a temporary program folder: a real local
// HTTPS server, signatures made with the openssl command, real alert and wait windows, and
// a small "Tagmira.exe" script that records that it was started.
#include "AlertAnswerer.h"
#include "TestHttpsServer.h"
#include "TestSigner.h"
#include "common/Aguarde.h"
#include "online/ModelLayoutsDownload.h"
#include "online/SelfUpdate.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Same mapped download messages that the download step produces.
const QString serverDown = QStringLiteral("Infelizmente nosso SERVIDOR está temporariamente indisponível");
const QString tooSlow =
    QStringLiteral("Infelizmente o tempo de Download pode ter demorado mais que o normal");
// Prefix of every signature failure message; the specific reason follows the newline.
const QString checkFailed =
    QStringLiteral("O arquivo baixado não passou na verificação da assinatura digital e foi descartado.\n");

// A shell script stands in for the installed executable; this version only exits.
const QByteArray oldProgram = "#!/bin/sh\n# version 1\nexit 0\n";
// Records the folder it was started in, beside itself.
const QByteArray newProgram = "#!/bin/sh\n# version 2\npwd > \"$(dirname \"$0\")/started.txt\"\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Maps each file name in the folder, hidden ones included and subfolders not, to its content. QMap
// keeps the keys sorted, so keys() can be compared to a sorted list.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(QDir(folder).filePath(name)));
    return files;
}

// Selects what serve() publishes as the signature; NoPublisherKeySet publishes a good one, and the
// test clears the key instead.
enum class Signature { Good, Missing, OfOtherContent, ByOtherPublisher, NoPublisherKeySet };

} // namespace

class tst_SelfUpdate : public QObject
{
    Q_OBJECT
    TestHttpsServer server;
    TestSigner signer;
    // Its signatures are valid but made with a key that the options never name, so they must be
    // rejected.
    TestSigner otherPublisher;
    QTemporaryDir root;
    // Counts endApplication calls, so the test can see whether the program would have been ended
    // without actually quitting.
    int ended = 0;

    QString folder() const { return root.filePath(QStringLiteral("programa")); }
    QString file(const char *name) const { return QDir(folder()).filePath(QLatin1String(name)); }

    // Each call gives a fresh option set that trusts only signer's public key.
    SelfUpdate::Options options(const QString &mode)
    {
        SelfUpdate::Options options;
        options.programFolder = folder();
        options.download = server.settings(mode);
        options.publisherKey = signer.publicKey();
        // Replaces ending the process; a restart request becomes one increment.
        options.endApplication = [this] { ++ended; };
        return options;
    }

    void serve(const QByteArray &program, Signature signature)
    {
        // Any earlier signature is removed first, so the Missing case leaves none on the server.
        server.putFile(QStringLiteral("Tagmira.exe"), program);
        server.removeFile(QStringLiteral("Tagmira.exe.sig"));
        if (signature == Signature::Good || signature == Signature::NoPublisherKeySet)
            server.putFile(QStringLiteral("Tagmira.exe.sig"), signer.sign(program));
        else if (signature == Signature::OfOtherContent)
            server.putFile(QStringLiteral("Tagmira.exe.sig"), signer.sign(program + "tampered"));
        else if (signature == Signature::ByOtherPublisher)
            server.putFile(QStringLiteral("Tagmira.exe.sig"), otherPublisher.sign(program));
    }

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // Both key pairs are made once and shared by every test.
        QVERIFY(signer.generate());
        QVERIFY(otherPublisher.generate());
    }

    void init()
    {
        // The counter is per test, since the class object lives through the whole run.
        ended = 0;
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        QFile installed(file("Tagmira.exe"));
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write(oldProgram);
        installed.close();
        // The old program is marked executable, so an update that keeps the mode of the installed
        // file or rewrites it can be told apart by running it.
        QVERIFY(installed.setPermissions(installed.permissions() | QFileDevice::ExeOwner));
        // An existing backup with other content shows that a successful update replaces it with
        // the current program.
        QFile older(file("Tagmira_bkp.exe"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older backup");
    }

    void signedUpdateIsInstalledAndStarted()
    {
        serve(newProgram, Signature::Good);
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Escape}); // Esc at the success message still restarts
        SelfUpdate::run(options(QStringLiteral("ok")));

        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("CONFIRMAÇÃO"));
        QCOMPARE(answerer.seen[0].message, QStringLiteral("Deseja atualizar o Sistema ?"));
        QCOMPARE(answerer.seen[1].title, QStringLiteral("AVISO"));
        QCOMPARE(answerer.seen[1].message,
                 QStringLiteral("Atualizado com sucesso, sistema será reiniciado !"));
        // The wait window was hidden before the success alert opened.
        QVERIFY(!answerer.seen[1].waitWindowShown);
        // After the run the wait window's label still holds the text it showed during the
        // download.
        QCOMPARE(TfrmAguarde::current()->lblMensagem->text(), QStringLiteral("Baixando ..."));

        // Exactly two files remain: the temporary download and its signature are gone.
        QCOMPARE(snapshot(folder()).keys(), QStringList({"Tagmira.exe", "Tagmira_bkp.exe"}));
        QCOMPARE(readAll(file("Tagmira.exe")), newProgram);
        // The backup now holds the version that was replaced.
        QCOMPARE(readAll(file("Tagmira_bkp.exe")), oldProgram);
        QCOMPARE(ended, 1);
        // The new program runs in the current working folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file("started.txt")), 10000);
        // The script writes pwd; it must match the test's working folder, not the program folder,
        // and QTRY waits for the script to finish writing.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(file("started.txt")).trimmed(), QDir::currentPath().toUtf8(), 5000);
    }

    void declinedDoesNothing()
    {
        serve(newProgram, Signature::Good);
        // A snapshot of every file, so any change made before or despite the refusal shows up.
        const auto before = snapshot(folder());
        const int requests = server.requestCount();
        AlertAnswerer answerer({Qt::Key_N});
        SelfUpdate::run(options(QStringLiteral("ok")));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(snapshot(folder()), before);
        // No request means nothing was fetched before the confirmation.
        QCOMPARE(server.requestCount(), requests);
        QCOMPARE(ended, 0);
    }

    // Each failure: the wait window is down when the "ERRO" message shows, the program keeps
    // running, and the folder is as it was (a failed download leaves its temporary file).
    void failuresLeaveTheProgramAsItWas_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("served");
        QTest::addColumn<Signature>("signature");
        QTest::addColumn<QString>("message");
        // Whether the temporary download file may remain; only pure download failures leave it,
        // while signature failures delete it.
        QTest::addColumn<bool>("temporaryLeft");

        QTest::newRow("bad signature")
            << "ok" << true << Signature::OfOtherContent << checkFailed + "Assinatura inválida." << false;
        QTest::newRow("other publisher")
            << "ok" << true << Signature::ByOtherPublisher << checkFailed + "Assinatura inválida." << false;
        QTest::newRow("missing signature")
            << "ok" << true << Signature::Missing
            << checkFailed + "Assinatura indisponível: Erro: HTTP/1.1 404 Not Found" << false;
        QTest::newRow("no publisher key set")
            << "ok" << true << Signature::NoPublisherKeySet
            << checkFailed + "Chave do publicador não configurada." << false;
        // The program itself is missing while its signature is served, so the error is the program
        // download's 404 without the signature prefix.
        QTest::newRow("404") << "ok" << false << Signature::Good << "Erro: HTTP/1.1 404 Not Found" << true;
        QTest::newRow("reset") << "reset" << true << Signature::Good << serverDown << true;
        QTest::newRow("stall") << "stall" << true << Signature::Good << tooSlow << true;
    }
    void failuresLeaveTheProgramAsItWas()
    {
        QFETCH(QString, mode);
        QFETCH(bool, served);
        QFETCH(Signature, signature);
        QFETCH(QString, message);
        QFETCH(bool, temporaryLeft);

        serve(newProgram, signature);
        // The signature published by serve() stays; only the program is withdrawn.
        if (!served)
            server.removeFile(QStringLiteral("Tagmira.exe"));
        const auto before = snapshot(folder());
        SelfUpdate::Options update = options(mode);
        if (signature == Signature::NoPublisherKeySet)
            update.publisherKey.clear();
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return});
        SelfUpdate::run(update);

        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].title, QStringLiteral("ERRO"));
        QCOMPARE(answerer.seen[1].message, message);
        // The wait window was hidden before the error alert opened.
        QVERIFY(!answerer.seen[1].waitWindowShown);
        QVERIFY(!TfrmAguarde::current()->isVisible());
        QCOMPARE(ended, 0);

        auto after = snapshot(folder());
        QCOMPARE(after.contains(QStringLiteral("Tagmira_temp.exe")), temporaryLeft);
        if (temporaryLeft) {
            // take() removes the temporary file from the map, so the comparison below checks
            // everything else against the starting state.
            const QByteArray partial = after.take(QStringLiteral("Tagmira_temp.exe"));
            // The leftover must be shorter than the new program and a prefix of it; an empty file
            // passes.
            QVERIFY2(partial.size() < newProgram.size() && newProgram.startsWith(partial),
                     "not empty or partial");
        }
        QCOMPARE(after, before);
    }

    // When the new file cannot take the name "Tagmira.exe", the previous executable goes back.
    // The downloaded file is made immutable while the signature is being fetched (the server
    // answers slowly), so that only its final rename fails.
    void failedInstallPutsTheBackupBack()
    {
        serve(newProgram, Signature::Good);
        const QString downloaded = file("Tagmira_temp.exe");
        // Set once chattr succeeds, which happens only after the signature download has created
        // its file beside the program.
        bool locked = false;
        QTimer watcher;
        // Polls every 10 ms until the ".sig" file shows up; chattr exits with 0 when the flag was
        // set.
        connect(&watcher, &QTimer::timeout, [&] {
            if (!locked && QFile::exists(downloaded + ".sig"))
                locked = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), downloaded}) == 0;
        });
        watcher.start(10);
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return});
        // The slow mode keeps the signature transfer long enough for the watcher to lock the
        // downloaded program.
        SelfUpdate::run(options(QStringLiteral("slow")));
        watcher.stop();
        // The flag is lifted before anything else, so QTemporaryDir can delete the file even if a
        // check below fails.
        if (locked)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), downloaded});
        // The skip comes after the cleanup and the timer stop, so nothing stays locked on the way
        // out.
        if (!locked)
            QSKIP("chattr +i is not available here (needs root and a file system with immutable files)");

        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].message,
                 QStringLiteral("Erro: não foi possível renomear %1 para %2; a versão anterior foi mantida")
                     .arg(downloaded, file("Tagmira.exe")));
        // The old program is back under its own name.
        QCOMPARE(readAll(file("Tagmira.exe")), oldProgram);
        // No backup remains: the backup file was moved back to the executable's name, and the
        // older backup written by init() is gone too.
        QVERIFY(!QFile::exists(file("Tagmira_bkp.exe")));
        QCOMPARE(ended, 0);
    }

    // While one online command waits on the network, the other one refuses to start.
    void theTwoCommandsNeverRunTogether()
    {
        // The update is started in the stall mode, so it is still waiting on the network when the
        // timer fires.
        serve(newProgram, Signature::Good);
        const auto before = snapshot(folder());
        QTemporaryDir otherFolder;
        // S confirms the update, the first Return closes the layouts command's refusal, and the
        // second closes the update's final error.
        AlertAnswerer answerer({Qt::Key_S, Qt::Key_Return, Qt::Key_Return});
        // Fires 300 ms into the stalled download; it can only run because the update keeps
        // processing events while it waits.
        QTimer::singleShot(300,
                           [&] { ModelLayoutsDownload::run(otherFolder.path(), server.settings("ok")); });
        SelfUpdate::run(options(QStringLiteral("stall")));

        QCOMPARE(answerer.seen.size(), 3);
        // The refusal is the second alert: the layouts command refuses before asking its own
        // confirmation.
        QCOMPARE(answerer.seen[1].title, QStringLiteral("ALERTA"));
        QCOMPARE(answerer.seen[1].message,
                 QStringLiteral("Já existe um download em andamento. Aguarde o término."));
        QCOMPARE(answerer.seen[2].message, tooSlow);
        // The refused command neither downloaded nor unpacked anything into its folder.
        QVERIFY(QDir(otherFolder.path()).isEmpty());
        auto after = snapshot(folder());
        // The stalled download leaves its temporary file; apart from it, the folder is unchanged.
        after.remove(QStringLiteral("Tagmira_temp.exe"));
        QCOMPARE(after, before);
    }
};

// Generates main(), which creates the application and runs the private slots.
QTEST_MAIN(tst_SelfUpdate)
#include "tst_SelfUpdate.moc"
