#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An Ed25519 publisher key made with the openssl command, signing files as the release
// process does (`openssl pkeyutl -sign -rawin`).
class TestSigner
{
  public:
    // Generates the key; false when openssl failed.
    bool generate();
    QByteArray publicKey() const { return rawPublicKey; } // 32 raw bytes
    QByteArray sign(const QByteArray &content) const;     // 64 raw bytes, empty on failure

  private:
    QTemporaryDir dir;
    QByteArray rawPublicKey;
};
