#pragma once

#include <QByteArray>
#include <QString>

// Checks a downloaded executable against a detached Ed25519 signature (64 raw bytes, as made
// by `openssl pkeyutl -sign -rawin`) and the publisher's public key (32 raw bytes).
class UpdateSignature
{
  public:
    // True only for a well-formed key and signature that verify over the whole file content.
    static bool isValid(const QByteArray &AContent, const QByteArray &ASignature,
                        const QByteArray &APublicKey);
};
