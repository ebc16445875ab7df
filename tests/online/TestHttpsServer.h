#pragma once

#include "online/DownloadSettings.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The local update server of the online tests (https_server.py): a throwaway certificate
// authority, a listener whose certificate it signed and one nobody trusts, both on 127.0.0.1.
// Files put under serverFile() are served at "/atualizacao/global/<name>" after a mode prefix
// ("ok", "reset", "stall", "redirect"); see the script for what each mode does.
class TestHttpsServer
{
  public:
    TestHttpsServer() = default;
    ~TestHttpsServer();

    // Starts the server; on failure returns false and sets *error.
    bool start(QString *error);

    // Path of a file served under /atualizacao/global/.
    QString serverFile(const QString &name) const;
    void putFile(const QString &name, const QByteArray &content) const;
    void removeFile(const QString &name) const;

    QString caFile() const;
    QString baseUrl(const QString &mode, bool trustedListener = true) const;
    // Settings for a download in the given mode: the test CA trusted, short time-outs.
    DownloadSettings settings(const QString &mode, bool trustedListener = true) const;

    int requestCount() const;
    QJsonObject lastRequest() const; // {"path", "method", "headers": {...}}

    static constexpr int testReadTimeoutMs = 1000;

  private:
    QTemporaryDir dir;
    QProcess process;
    int trustedPort = 0;
    int untrustedPort = 0;
};
