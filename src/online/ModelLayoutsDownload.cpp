/*
 * Runs the model layouts command. It takes the lock shared with the self-update, asks for
 * confirmation, downloads the archive into the folder and unpacks it there. Every download or
 * extraction failure is caught at the end and shown in one error dialog.
 */
#include "ModelLayoutsDownload.h"

#include "common/WindowsAlert.h"
#include "online/DownloadStep.h"
#include "online/ZipExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

void ModelLayoutsDownload::run()
{
    run(programFolder(), DownloadSettings::fromSystemSettings());
}

QString ModelLayoutsDownload::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

void ModelLayoutsDownload::run(const QString &AFolder, const DownloadSettings &ASettings)
{
    // The lock lives until the function returns, so the other command stays blocked for the whole
    // run.
    DownloadStep::Exclusive exclusive;
    if (!exclusive.isAcquired()) {
        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ALERTA"), DownloadStep::busyMessage());
        return;
    }
    // Any answer other than 6 ends the command without downloading.
    if (TfrmWindowsAlert::doExibeConfirmation(QStringLiteral("CONFIRMAÇÃO"),
                                              QStringLiteral("Deseja baixar os Layouts Modelo ?")) != 6)
        return;

    const QString archive = QDir(AFolder).filePath(QLatin1String(archiveName));
    try {
        DownloadStep::doDownload(archive, QLatin1String(serverPath), ASettings);
        // If no archive file exists after the download, the command ends without any message.
        if (!QFile::exists(archive))
            return;
        try {
            ZipExtractor::extractAll(archive, AFolder);
            TfrmWindowsAlert::doExibeDialogSuccess(
                QStringLiteral("AVISO"), QStringLiteral("Modelos descompactados com sucesso na pasta: \r\n") +
                                             QDir::toNativeSeparators(AFolder + u'/') +
                                             QStringLiteral("modelos"));
        } catch (const std::exception &error) {
            // Extraction errors get an "Erro:" prefix here and are then shown by the outer
            // handler; download errors arrive already worded by DownloadStep.
            throw std::runtime_error("Erro: \r\n" + std::string(error.what()));
        }
    } catch (const std::exception &error) {
        TfrmWindowsAlert::doExibeDialogDanger(QStringLiteral("ERRO"), QString::fromUtf8(error.what()));
    }
}
