#pragma once

#include "online/DownloadSettings.h"

#include <QString>

// The "Baixar Layout" command: after the user's consent, downloads the model layouts archive
// "modelos.zip" from the update server into the program folder and unpacks it there
// (safely, see ZipExtractor). Every outcome is shown in the alert dialog.
class ModelLayoutsDownload
{
  public:
    // The command as the main window runs it: the program folder and the system's settings.
    static void run();
    // The same command on an explicit folder and server (tests).
    static void run(const QString &AFolder, const DownloadSettings &ASettings);

    static QString programFolder(); // the executable's folder, without trailing separator

    static constexpr const char *archiveName = "modelos.zip";
    static constexpr const char *serverPath = "/atualizacao/global/modelos.zip";
};
