/*
 * Turns text into capital hexadecimal pairs and back with a chained cipher, keyed by
 * SystemSettings::cipherKey() or by an explicit key. Encryption writes the seed as the first pair.
 * Then, for each character, it adds the previous output byte (the seed at first) modulo 255, XORs
 * in the next key character and writes the low byte. Decryption reads the seed and undoes each
 * step, using the previous cipher byte as the offset.
 */
#include "common/UtilCriptografia.h"

#include "common/HexText.h"
#include "common/SystemSettings.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace
{

// The key is read cyclically from its first character: position 1..length, then 1 again.
int nextKeyPosition(int position, int keyLength)
{
    return position < keyLength ? position + 1 : 1;
}

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString TUtilCriptografia::doCriptografar(const QString &ASrc)
{
    if (ASrc.isEmpty())
        return {};
    // A random seed makes two encryptions of the same text differ.
    return doCriptografar(ASrc, QRandomGenerator::global()->bounded(256), SystemSettings::cipherKey());
}

QString TUtilCriptografia::doCriptografar(const QString &ASrc, int ASemente, const QString &AChave)
{
    if (ASrc.isEmpty() || AChave.isEmpty())
        return {};
    int offset = ASemente & 0xFF;
    QString result = hexByte(offset);
    int keyPosition = 0;
    for (const QChar c : ASrc) {
        // A long text must not freeze the window.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        // Example: seed 0x10, key "K" (75), text "A" (65): (16 + 65) % 255 = 81, and 81 ^ 75 = 26,
        // so the result is "101A".
        int v = (offset + c.unicode()) % 255;
        keyPosition = nextKeyPosition(keyPosition, AChave.size());
        v ^= AChave[keyPosition - 1].unicode();
        v &= 0xFF;
        result += hexByte(v);
        offset = v;
    }
    return result;
}

QString TUtilCriptografia::doDescriptografar(const QString &ASrc)
{
    return doDescriptografar(ASrc, SystemSettings::cipherKey());
}

QString TUtilCriptografia::doDescriptografar(const QString &ASrc, const QString &AChave)
{
    if (ASrc.isEmpty() || AChave.isEmpty())
        return {};
    int offset = hexTextValue(ASrc.left(2));
    QString result;
    int keyPosition = 0;
    qsizetype reading = 2; // zero-based: the first pair after the seed
    do {
        const int c = hexTextValue(ASrc.mid(reading, 2));
        keyPosition = nextKeyPosition(keyPosition, AChave.size());
        const int d = c ^ (AChave[keyPosition - 1].unicode() & 0xFF);
        const int code = d <= offset ? 255 + d - offset : d - offset;
        result += QChar(static_cast<char16_t>(code));
        offset = c;
        reading += 2;
    } while (reading + 1 < ASrc.size());
    return result;
}
