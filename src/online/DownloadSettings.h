#pragma once

#include "online/HttpClient.h"

#include <QString>

// Where the online commands fetch from and how: the update server's base address and the
// request settings of the HTTP client. Tests build their own; the commands take the system's.
struct DownloadSettings {
    QString baseUrl;           // "https://host[:port]", no trailing "/"
    HttpClient::Settings http; // time-outs and extra authorities

    static DownloadSettings fromSystemSettings();
};
