/*
 * Builds download settings from the system's update server address and its extra certificate file.
 */
#include "DownloadSettings.h"

#include "common/SystemSettings.h"

DownloadSettings DownloadSettings::fromSystemSettings()
{
    DownloadSettings settings;
    settings.baseUrl = SystemSettings::updateServerBaseUrl();
    settings.http.extraCaFile = SystemSettings::extraCaCertificatesFile();
    return settings;
}
