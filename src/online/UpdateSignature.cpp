/*
 * Verifies an Ed25519 signature over a whole file with OpenSSL's one-shot EVP_DigestVerify.
 * Ed25519 signs the message itself, so the init call passes no digest and the content is handed
 * over in a single call.
 */
#include "UpdateSignature.h"

#include <memory>
#include <openssl/evp.h>

namespace
{
constexpr int publicKeySize = 32;
constexpr int signatureSize = 64;
} // namespace

bool UpdateSignature::isValid(const QByteArray &AContent, const QByteArray &ASignature,
                              const QByteArray &APublicKey)
{
    // Wrong sizes are rejected before OpenSSL is used; e.g. a signature of 63 bytes, or one
    // hex-encoded to 128 bytes, returns false.
    if (APublicKey.size() != publicKeySize || ASignature.size() != signatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(APublicKey.constData()),
                                    publicKeySize),
        EVP_PKEY_free);
    // A key that OpenSSL cannot build gives false instead of throwing, so callers see only valid
    // or invalid.
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Any failure to set up the context counts as an invalid signature.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(ASignature.constData()),
                            signatureSize, reinterpret_cast<const unsigned char *>(AContent.constData()),
                            size_t(AContent.size())) == 1;
}
