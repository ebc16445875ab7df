/*
 * Converts between Windows-1252 bytes and QString, using a table for the 0x80–0x9F range and
 * treating every other byte as the Unicode code point of the same value.
 */
#include "report/document/Windows1252.h"

#include <array>

namespace report
{

namespace
{
// 0x80..0x9F; the rest of the code page equals Latin-1. 0 marks an unused byte.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int byteFor(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u && u != 0)
            return int(0x80 + i);
    return -1;
}
} // namespace

QString Windows1252::decode(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *p = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            *p++ = QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b));
        else
            *p++ = QChar(char16_t(b));
    }
    return out;
}

QByteArray Windows1252::encode(const QString &text, bool *unencodable)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = byteFor(c);
        // The flag is only ever set to true and never reset, so the caller must initialise it to
        // false.
        if (b < 0) {
            if (unencodable)
                *unencodable = true;
            out.append('?');
        } else {
            out.append(char(b));
        }
    }
    return out;
}

bool Windows1252::canEncode(QChar c)
{
    return byteFor(c) >= 0;
}

} // namespace report
