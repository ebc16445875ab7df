#pragma once

#include "online/DownloadSettings.h"

#include <QString>

// Fetches one path of the update server into a local file, the step shared by the model
// layouts download and the self-update.
//
// The local file is created (or emptied) before the request and closed in every case; on a
// failed request it is left empty or partial. The transfer runs on a worker thread while the
// calling (user-interface) thread keeps handling events, so the windows stay alive.
// Failures throw std::runtime_error with the message the user is to see (see mapFailure).
class DownloadStep
{
  public:
    static void doDownload(const QString &ALocalFile, const QString &AServerPath,
                           const DownloadSettings &ASettings);

    // The user's message for a failure of the download: resets and time-outs get the two
    // friendly messages, anything else "Erro: " and the failure's own text.
    static QString mapFailure(const QString &AMessage);

    // Told to the user when an online command is asked for while the other one runs.
    static QString busyMessage();

    // Keeps the two online commands from running at the same time. The command that finds
    // the other one running ends at once (see isAcquired).
    class Exclusive
    {
      public:
        Exclusive();
        ~Exclusive();
        Exclusive(const Exclusive &) = delete;
        Exclusive &operator=(const Exclusive &) = delete;
        bool isAcquired() const { return acquired; }

      private:
        bool acquired;
    };
};
