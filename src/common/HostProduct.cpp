#include "common/HostProduct.h"

#include <QDir>
#include <QFileInfo>

bool HostProduct::markerExists(const QString &fileName)
{
    // QFileInfo follows symbolic links: a dangling link is not a file, nor is a folder.
    const QFileInfo info(QDir::current().filePath(fileName));
    return info.exists() && info.isFile();
}

bool HostProduct::IsBexor()
{
    return markerExists(QStringLiteral("String_Conexao.ini")) && markerExists(QStringLiteral("Velmora.exe"));
}

bool HostProduct::IsQuentix()
{
    return markerExists(QStringLiteral("String_Conexao.ini")) && markerExists(QStringLiteral("Quentix.exe"));
}

bool HostProduct::IsZimra()
{
    return markerExists(QStringLiteral("Config.ini"));
}
