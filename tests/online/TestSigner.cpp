/*
 * Creates an Ed25519 key pair and signs byte arrays by running the openssl command line tool on
 * files in a temporary folder. generate() must run first: it writes the private key that sign()
 * reads and extracts the raw 32-byte public key. Each failure shows up as false or an empty
 * result.
 */
#include "TestSigner.h"

#include <QFile>
#include <QProcess>

static bool openssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // True only when openssl finishes within 20 seconds, exits normally and returns code 0.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

static QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestSigner::generate()
{
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString publicDer = dir.filePath(QStringLiteral("public.der"));
    if (!openssl({"genpkey", "-algorithm", "ed25519", "-out", key}) ||
        !openssl({"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", publicDer}))
        return false;
    // The DER form is a fixed 12-byte header followed by the raw 32-byte key.
    rawPublicKey = readAll(publicDer).right(32);
    // Succeeds only if the DER file held at least 32 bytes.
    return rawPublicKey.size() == 32;
}

QByteArray TestSigner::sign(const QByteArray &content) const
{
    const QString in = dir.filePath(QStringLiteral("content.bin"));
    const QString out = dir.filePath(QStringLiteral("content.sig"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    file.close();
    // The old signature file is removed so that what is read afterwards comes from this signing
    // run only.
    QFile::remove(out);
    if (!openssl({"pkeyutl", "-sign", "-rawin", "-inkey", dir.filePath(QStringLiteral("key.pem")), "-in", in,
                  "-out", out}))
        return {};
    return readAll(out);
}
