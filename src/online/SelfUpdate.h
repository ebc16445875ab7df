#pragma once

#include "online/DownloadSettings.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The "Atualizar Sistema" command: after the user's consent, downloads the new executable into
// the program folder as "Tagmira_temp.exe", checks its detached Ed25519 signature (the same
// server path with ".sig" added) against the publisher key, keeps the current "Tagmira.exe"
// as "Tagmira_bkp.exe", installs the new one as "Tagmira.exe", starts it and ends the program.
// A file that fails the check is deleted and nothing else changes; if the new file cannot take
// its name, the backup is put back, so the folder never ends without "Tagmira.exe".
class SelfUpdate
{
  public:
    struct Options {
        QString programFolder;                // where the executable lives and is replaced
        DownloadSettings download;            // server and request settings
        QByteArray publisherKey;              // Ed25519 public key, 32 raw bytes
        std::function<void()> endApplication; // called once the new program has started
    };

    // The command as the main window runs it: program folder, system settings, real exit.
    static void run();
    static void run(const Options &AOptions);

    static Options systemOptions();

    static constexpr const char *serverPath = "/atualizacao/global/Tagmira.exe";
    static constexpr const char *signatureSuffix = ".sig";
    static constexpr const char *executableName = "Tagmira.exe";
    static constexpr const char *temporaryName = "Tagmira_temp.exe";
    static constexpr const char *backupName = "Tagmira_bkp.exe";
};
