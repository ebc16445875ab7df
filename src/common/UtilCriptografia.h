#pragma once

#include <QString>

// Keyed, chained, randomly seeded text cipher used for stored database passwords.
// The cipher text is a seed byte followed by one byte per character, as pairs of capital
// hexadecimal digits. The key is SystemSettings::cipherKey().
class TUtilCriptografia
{
  public:
    static QString doCriptografar(const QString &ASrc);
    // Throws std::runtime_error (conversion error) when a pair that is read is not hexadecimal,
    // or when the text has no pair after the seed (one or two characters).
    static QString doDescriptografar(const QString &ASrc);

    // Same as above with an explicit seed and key (the seed is 0..255).
    static QString doCriptografar(const QString &ASrc, int ASemente, const QString &AChave);
    static QString doDescriptografar(const QString &ASrc, const QString &AChave);
};
