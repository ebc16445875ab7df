/*
 * Supplies program settings from one section of an INI file beside the executable, or from a path
 * given to setSettingsFile. Each getter reads the file anew through IniFile and falls back to a
 * built-in value when the key is missing or empty. The only shared state is the override path,
 * which a mutex guards.
 */
#include "common/SystemSettings.h"

#include "common/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace
{

// Guards overriddenFile. settingsFile releases the lock before looking up the program folder.
QMutex settingsMutex;
QString overriddenFile;

// Shipped defaults. The installer may override them in the settings file.
const char *const defaultCipherKey =
    "I4KVVZRB7CMHMCG06VI0ZK8K4U9WOQB67XPD3HJM3FSXHBWMCTOBDWDWSRQ577AARLUFR28HR YC68J8Z9SM60XP6ZX57L";
const char *const defaultPublisherKey = "5c71c9e572bfb5ad81b450a974979fb532800dcbceb64248eba8a106abd4f635";

QString programFolder()
{
    // Without an application object, the path comes from the Linux /proc/self/exe link, minus its
    // last component. So "/opt/app/bin/prog" gives "/opt/app/bin".
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

// A value of the settings file, or the default when the file, the key or a value is missing.
QString setting(const char *key, const QString &fallback)
{
    const QString value = IniFile(SystemSettings::settingsFile())
                              .readString(SystemSettings::sectionName(), QString::fromLatin1(key), QString());
    // An empty value counts as missing, so a setting can never be set to empty through the file.
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString SystemSettings::sectionName()
{
    return QStringLiteral("Sistema");
}

QString SystemSettings::settingsFile()
{
    {
        QMutexLocker lock(&settingsMutex);
        if (!overriddenFile.isEmpty())
            return overriddenFile;
    }
    return programFolder() + QStringLiteral("/Tagmira.ini");
}

void SystemSettings::setSettingsFile(const QString &AFile)
{
    QMutexLocker lock(&settingsMutex);
    overriddenFile = AFile;
}

QString SystemSettings::firebirdDefaultPassword()
{
    return setting("FirebirdSenha", QStringLiteral("masterkey"));
}

QString SystemSettings::postgresDefaultUser()
{
    return setting("PostgresUsuario", QStringLiteral("postgres"));
}

QString SystemSettings::postgresDefaultPassword()
{
    return setting("PostgresSenha", QStringLiteral("postgres"));
}

QString SystemSettings::cipherKey()
{
    return setting("ChaveCriptografia", QString::fromLatin1(defaultCipherKey));
}

QString SystemSettings::updateServerBaseUrl()
{
    QString url = setting("ServidorAtualizacao", QStringLiteral("https://atualizacao.tagmira.com.br"));
    // Every trailing slash is removed, so a value ending in "//" loses both.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString SystemSettings::updatePublisherKey()
{
    return setting("ChavePublicador", QString::fromLatin1(defaultPublisherKey));
}

QByteArray SystemSettings::updatePublisherKeyBytes()
{
    const QString hex = updatePublisherKey().trimmed();
    // Only exactly 64 hex digits are accepted, which decode to 32 bytes. Anything else gives an
    // empty array. The expression is compiled once.
    static const QRegularExpression hex64(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex64.match(hex).hasMatch())
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}

QString SystemSettings::pingHost()
{
    return setting("HostPing", QStringLiteral("www.google.com"));
}

QString SystemSettings::extraCaCertificatesFile()
{
    // The default is empty, meaning no extra certificate file.
    return setting("CertificadosCA", QString());
}
