/*
 * Reads and writes single INI values through IniFile, opening the file in the current working
 * folder afresh at each call. Integers and booleans are written as decimal text. They are read
 * back through parseInteger, which also takes "$" or "0x" hexadecimal; text it rejects gives the
 * caller's default.
 */
#include "common/UtilIni.h"

#include "common/IniFile.h"

#include <QDir>
#include <optional>

namespace
{

// Integer text as the run-time library reads it: optional sign, then decimal digits, or
// hexadecimal digits after "$"; hexadecimal may fill all 32 bits (so $FFFFFFFF is -1).
// Anything else, the empty text included, gives nothing.
std::optional<int> parseInteger(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    const bool hex = at < text.size() && text[at] == u'$';
    if (hex)
        ++at;
    // An empty text, a lone sign or a lone "$" has no digits.
    if (at >= text.size())
        return std::nullopt;
    quint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + d;
        // The bound 2147483648 lets "-2147483648" through. Hexadecimal may use all 32 bits, so
        // "$FFFFFFFF" and "-$1" both give -1 by wrapping.
        if (value > (hex ? 0xFFFFFFFFULL : 2147483648ULL))
            return std::nullopt;
    }
    if (hex) {
        const quint32 bits = static_cast<quint32>(value);
        return static_cast<qint32>(negative ? 0u - bits : bits);
    }
    // Without a sign, 2147483648 passes the loop but does not fit, so it is refused here.
    if (!negative && value > 2147483647ULL)
        return std::nullopt;
    return static_cast<int>(negative ? -static_cast<qint64>(value) : static_cast<qint64>(value));
}

} // namespace

QString TUtilIni::doCaminhoArquivo(const QString &AFile)
{
    const QString name = AFile.isEmpty() ? QStringLiteral("Config.ini") : AFile;
    // The path is relative to the working folder, not the executable's, so the file read depends
    // on where the program was started.
    return QDir::currentPath() + u'/' + name;
}

QString TUtilIni::doLeString(const QString &AFile, const QString &ASecao, const QString &ACampo,
                             const QString &APadrao)
{
    return IniFile(doCaminhoArquivo(AFile)).readString(ASecao, ACampo, APadrao);
}

int TUtilIni::doLeInteger(const QString &AFile, const QString &ASecao, const QString &ACampo, int APadrao)
{
    QString text = doLeString(AFile, ASecao, ACampo, QString());
    // "0x1F" becomes "$1F", read as 31; a bare "0x" is left as it is, fails and gives the default.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text = u'$' + text.mid(2);
    return parseInteger(text).value_or(APadrao);
}

bool TUtilIni::doLeBoolean(const QString &AFile, const QString &ASecao, const QString &ACampo, bool APadrao)
{
    // Any non-zero integer is true; text that is not an integer gives the default, passed through
    // as 1 or 0.
    return doLeInteger(AFile, ASecao, ACampo, APadrao ? 1 : 0) != 0;
}

void TUtilIni::doGravaString(const QString &AFile, const QString &ASecao, const QString &ACampo,
                             const QString &AValor)
{
    IniFile(doCaminhoArquivo(AFile)).writeString(ASecao, ACampo, AValor);
}

void TUtilIni::doGravaInteger(const QString &AFile, const QString &ASecao, const QString &ACampo, int AValor)
{
    doGravaString(AFile, ASecao, ACampo, QString::number(AValor));
}

void TUtilIni::doGravaBoolean(const QString &AFile, const QString &ASecao, const QString &ACampo, bool AValor)
{
    doGravaString(AFile, ASecao, ACampo, AValor ? QStringLiteral("1") : QStringLiteral("0"));
}
