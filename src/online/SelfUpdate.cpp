/*
 * Runs the self-update. After taking the lock and getting the user's consent, it downloads the new
 * executable under a temporary name, verifies its detached signature, swaps it in while keeping
 * the old one as a backup, starts it and calls the end action. Every step signals failure by
 * throwing; verifyDownload and install delete the temporary file before they throw. run() catches
 * everything, closes the wait window and shows the message. Options let tests supply their own
 * folder, server settings, key and exit action.
 */
#include "SelfUpdate.h"

#include "common/Aguarde.h"
#include "common/SystemSettings.h"
#include "common/WindowsAlert.h"
#include "online/DownloadStep.h"
#include "online/ModelLayoutsDownload.h"
#include "online/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace
{

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Puts the fixed "discarded" explanation before the specific reason.
QString checkFailed(const QString &detail)
{
    return QStringLiteral("O arquivo baixado não passou na verificação da assinatura digital e foi "
                          "descartado.\r\n") +
           detail;
}

// Reads the whole file into memory; an open failure throws with the path and Qt's error text.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Erro: %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Step of the check: fetches the detached signature and verifies the downloaded file with it.
// On any failure the downloaded file is deleted and the program folder stays as it was.
void verifyDownload(const SelfUpdate::Options &options, const QString &downloaded)
{
    // The signature is saved beside the download, e.g. "Tagmira_temp.exe.sig", and fetched from
    // the server path with ".sig" added.
    const QString signatureFile = downloaded + QLatin1String(SelfUpdate::signatureSuffix);
    QString problem;
    try {
        // A key of any size other than 32 bytes counts as not configured, and no signature is
        // fetched.
        if (options.publisherKey.size() != 32) {
            problem = QStringLiteral("Chave do publicador não configurada.");
        } else {
            DownloadStep::doDownload(signatureFile,
                                     QLatin1String(SelfUpdate::serverPath) +
                                         QLatin1String(SelfUpdate::signatureSuffix),
                                     options.download);
            const QByteArray signature = readFile(signatureFile);
            const QByteArray content = readFile(downloaded);
            if (!UpdateSignature::isValid(content, signature, options.publisherKey))
                problem = QStringLiteral("Assinatura inválida.");
        }
    } catch (const std::exception &error) {
        // Download and read errors also become a problem, so an unreachable signature discards the
        // file just like an invalid one.
        problem = QStringLiteral("Assinatura indisponível: ") + QString::fromUtf8(error.what());
    }
    // The signature file is removed in every case, whether the check passed or not.
    QFile::remove(signatureFile);
    if (!problem.isEmpty()) {
        QFile::remove(downloaded);
        fail(checkFailed(problem));
    }
}

// Keeps the current executable as the backup and gives the new file its name. When the new
// file cannot take the name, the backup goes back, so the folder keeps a "Tagmira.exe".
void install(const QDir &folder)
{
    const QString downloaded = folder.filePath(QLatin1String(SelfUpdate::temporaryName));
    const QString executable = folder.filePath(QLatin1String(SelfUpdate::executableName));
    const QString backup = folder.filePath(QLatin1String(SelfUpdate::backupName));
    // Every failure in install removes the new download before throwing, so no unverified
    // executable is left behind.
    auto failKeepingOld = [&](const QString &what) {
        QFile::remove(downloaded);
        fail(QStringLiteral("Erro: ") + what);
    };

    // An old backup is removed first because QFile::rename does not overwrite an existing file.
    if (QFile::exists(backup) && !QFile::remove(backup))
        failKeepingOld(QStringLiteral("não foi possível remover %1").arg(backup));
    // The new program must be runnable like the one it replaces.
    QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const bool hadExecutable = QFile::exists(executable);
    if (hadExecutable) {
        // The new file inherits the current executable's permissions plus owner execute; with no
        // current executable, the fixed set above (0755) is used.
        permissions = QFile::permissions(executable) | QFileDevice::ExeOwner;
        if (!QFile::rename(executable, backup))
            failKeepingOld(QStringLiteral("não foi possível renomear %1 para %2").arg(executable, backup));
    }
    // Set before the rename, so the file is already runnable when it takes the executable's name.
    QFile::setPermissions(downloaded, permissions);
    if (!QFile::rename(downloaded, executable)) {
        // True when there was nothing to restore or when the backup got its name back. Otherwise
        // the message tells the user where the old version now lies.
        const bool restored = !hadExecutable || QFile::rename(backup, executable);
        failKeepingOld(QStringLiteral("não foi possível renomear %1 para %2; %3")
                           .arg(downloaded, executable,
                                restored ? QStringLiteral("a versão anterior foi mantida")
                                         : QStringLiteral("a versão anterior está em ") + backup));
    }
}

} // namespace

SelfUpdate::Options SelfUpdate::systemOptions()
{
    Options options;
    options.programFolder = ModelLayoutsDownload::programFolder();
    options.download = DownloadSettings::fromSystemSettings();
    options.publisherKey = SystemSettings::updatePublisherKeyBytes();
    // The real exit stops the Qt event loop.
    options.endApplication = [] { QCoreApplication::quit(); };
    return options;
}

void SelfUpdate::run()
{
    run(systemOptions());
}

void SelfUpdate::run(const Options &AOptions)
{
    // The lock is held until run returns, which covers download, install and restart.
    DownloadStep::Exclusive exclusive;
    if (!exclusive.isAcquired()) {
        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ALERTA"), DownloadStep::busyMessage());
        return;
    }
    // Any answer other than 6 ends the command without changing anything.
    if (TfrmWindowsAlert::doExibeConfirmation(QStringLiteral("CONFIRMAÇÃO"),
                                              QStringLiteral("Deseja atualizar o Sistema ?")) != 6)
        return;

    const QDir folder(AOptions.programFolder);
    const QString downloaded = folder.filePath(QLatin1String(temporaryName));
    try {
        TfrmAguarde::AguardeProcessamento(QStringLiteral("Iniciando Download ..."));
        TfrmAguarde::AguardeProcessamento(QStringLiteral("Baixando ..."));
        DownloadStep::doDownload(downloaded, QLatin1String(serverPath), AOptions.download);
        // If no file exists after the download, the command ends quietly after closing the wait
        // window.
        if (!QFile::exists(downloaded)) {
            TfrmAguarde::Fechar();
            return;
        }
        // The check comes before install, so install only ever renames a file whose signature was
        // verified.
        verifyDownload(AOptions, downloaded);
        install(folder);
        TfrmAguarde::Fechar();
        TfrmWindowsAlert::doExibeDialogSuccess(
            QStringLiteral("AVISO"), QStringLiteral("Atualizado com sucesso, sistema será reiniciado !"));
        // Started without arguments in the current working folder, like the program itself.
        const QString executable = folder.filePath(QLatin1String(executableName));
        // If starting fails, the new executable is already installed; the error dialog is shown
        // and the end action is skipped, so this program keeps running.
        if (!QProcess::startDetached(executable, {}, QDir::currentPath()))
            fail(QStringLiteral("Erro: não foi possível iniciar %1").arg(executable));
        // An empty endApplication, as in tests, leaves the program running after the restart.
        if (AOptions.endApplication)
            AOptions.endApplication();
    } catch (const std::exception &error) {
        // The wait window is closed before the error dialog on every failure path.
        TfrmAguarde::Fechar();
        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ERRO"), QString::fromUtf8(error.what()));
    }
}
