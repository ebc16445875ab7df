/*
 * Maps the layout's bar type names to zint symbology numbers and display names through a static
 * table, and checks data before it is encoded. fromBarType() looks the name up case-insensitively
 * and derives the 2D and GS1 flags. prepareData() then validates EAN/UPC digit counts and check
 * digits with gs1CheckDigit(), checks UPC supplements and frames Codabar data. Unknown names leave
 * the symbology at 0, which callers use as the unsupported marker.
 */
#include "report/render/BarcodeSymbology.h"

#include <QHash>
#include <zint.h>

namespace report
{

namespace
{

// One table row: the zint symbology, the name used in messages, and the option_2 value.
struct Entry {
    int symbology;
    const char *name;
    int checkOption; // option_2 value that adds the optional check digit, 0 if none
};

const QHash<QString, Entry> &table()
{
    // Keys are lower case because fromBarType() lowercases the name it looks up. Several names
    // share one zint symbology (EAN-8, EAN-13 and the supplements all use BARCODE_EANX), so
    // prepareData() tells them apart by display name.
    static const QHash<QString, Entry> t = {
        {QStringLiteral("bccode_2_5_interleaved"), {BARCODE_C25INTER, "2 de 5 intercalado", 1}},
        {QStringLiteral("bccode_2_5_industrial"), {BARCODE_C25IND, "2 de 5 industrial", 1}},
        {QStringLiteral("bccode_2_5_matrix"), {BARCODE_C25STANDARD, "2 de 5 matrix", 1}},
        {QStringLiteral("bccode39"), {BARCODE_CODE39, "Code 39", 1}},
        {QStringLiteral("bccode39extended"), {BARCODE_EXCODE39, "Code 39 estendido", 1}},
        {QStringLiteral("bccode128"), {BARCODE_CODE128, "Code 128", 0}},
        {QStringLiteral("bccode128a"), {BARCODE_CODE128, "Code 128", 0}},
        {QStringLiteral("bccode128b"), {BARCODE_CODE128B, "Code 128", 0}},
        {QStringLiteral("bccode128c"), {BARCODE_CODE128, "Code 128", 0}},
        {QStringLiteral("bccode93"), {BARCODE_CODE93, "Code 93", 0}},
        {QStringLiteral("bccode93extended"), {BARCODE_CODE93, "Code 93 estendido", 0}},
        {QStringLiteral("bccodecodabar"), {BARCODE_CODABAR, "Codabar", 1}},
        {QStringLiteral("bccodeean8"), {BARCODE_EANX, "EAN-8", 0}},
        {QStringLiteral("bccodeean13"), {BARCODE_EANX, "EAN-13", 0}},
        {QStringLiteral("bccodeean128"), {BARCODE_GS1_128, "GS1-128", 0}},
        {QStringLiteral("bccodeean128a"), {BARCODE_GS1_128, "GS1-128", 0}},
        {QStringLiteral("bccodeean128b"), {BARCODE_GS1_128, "GS1-128", 0}},
        {QStringLiteral("bccodeean128c"), {BARCODE_GS1_128, "GS1-128", 0}},
        {QStringLiteral("bccodemsi"), {BARCODE_MSI_PLESSEY, "MSI", 1}},
        {QStringLiteral("bccodepostnet"), {BARCODE_POSTNET, "PostNet", 0}},
        {QStringLiteral("bccodeupc_a"), {BARCODE_UPCA, "UPC-A", 0}},
        {QStringLiteral("bccodeupc_e0"), {BARCODE_UPCE, "UPC-E", 0}},
        {QStringLiteral("bccodeupc_e1"), {BARCODE_UPCE, "UPC-E", 0}},
        {QStringLiteral("bccodeupc_supp2"), {BARCODE_EANX, "UPC suplemento 2", 0}},
        {QStringLiteral("bccodeupc_supp5"), {BARCODE_EANX, "UPC suplemento 5", 0}},
        {QStringLiteral("bccodeitf14"), {BARCODE_ITF14, "ITF-14", 0}},
        {QStringLiteral("bccodeqr"), {BARCODE_QRCODE, "QR Code", 0}},
        {QStringLiteral("bccodedatamatrix"), {BARCODE_DATAMATRIX, "DataMatrix", 0}},
        {QStringLiteral("bccodepdf417"), {BARCODE_PDF417, "PDF417", 0}},
        {QStringLiteral("bccodeaztec"), {BARCODE_AZTEC, "Aztec", 0}},
        {QStringLiteral("bccodemaxicode"), {BARCODE_MAXICODE, "MaxiCode", 0}},
    };
    return t;
}

// An empty string does not count as all digits, so both callers reject empty data.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

// Weights alternate 3 and 1, starting with 3 at the rightmost digit (w = 4 - w flips them). For
// "1234567" the sum is 21+6+15+4+9+2+3 = 60, giving (10 - 0) % 10 = 0; the outer % 10 turns a
// would-be 10 into 0. Callers must pass digits only.
int BarcodeSymbology::gs1CheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = digits.size() - 1, w = 3; i >= 0; --i, w = 4 - w)
        sum += (digits.at(i).unicode() - '0') * w;
    return (10 - sum % 10) % 10;
}

BarcodeSymbology BarcodeSymbology::fromBarType(const QString &barType, bool calcCheckSum)
{
    BarcodeSymbology s;
    // For example, "bcCodeEAN13 " becomes "bccodeean13" before the lookup.
    const QString key = barType.trimmed().toLower();
    const auto it = table().constFind(key);
    if (it == table().constEnd())
        return s;
    s.zintSymbology = it->symbology;
    s.displayName = QString::fromUtf8(it->name);
    // The check-digit option is applied only when the layout asks for it; entries with 0 add none
    // either way.
    s.option2 = calcCheckSum ? it->checkOption : 0;
    s.twoDimensional = it->symbology == BARCODE_QRCODE || it->symbology == BARCODE_DATAMATRIX ||
                       it->symbology == BARCODE_PDF417 || it->symbology == BARCODE_AZTEC ||
                       it->symbology == BARCODE_MAXICODE;
    s.gs1 = it->symbology == BARCODE_GS1_128;
    return s;
}

bool BarcodeSymbology::prepareData(QString &data, QString *error) const
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Empty data is refused before any branch, which also keeps the Codabar front() and back()
    // calls below on a non-empty string.
    if (data.isEmpty())
        return fail(QStringLiteral("sem dados"));

    // EAN and UPC: the data is the code without or with its check digit; a given check
    // digit must be right. zint would pad short data with zeros, so lengths are checked here.
    int bodyLength = 0;
    // EAN-8, EAN-13 and the supplements share BARCODE_EANX, hence the choice by display name;
    // UPC-A has its own symbology.
    if (displayName == QLatin1String("EAN-13"))
        bodyLength = 12;
    else if (displayName == QLatin1String("EAN-8"))
        bodyLength = 7;
    else if (zintSymbology == BARCODE_UPCA)
        bodyLength = 11;
    if (bodyLength > 0) {
        // Only EAN/UPC data is trimmed; other symbologies get the data as given.
        data = data.trimmed();
        if (!allDigits(data))
            return fail(QStringLiteral("só dígitos são aceitos em \"%1\"").arg(data));
        if (data.size() != bodyLength && data.size() != bodyLength + 1)
            return fail(QStringLiteral("\"%1\" deve ter %2 ou %3 dígitos")
                            .arg(data)
                            .arg(bodyLength)
                            .arg(bodyLength + 1));
        // A full-length code must carry the right check digit, which is then chopped so that zint
        // receives only the body. "12345670" passes as EAN-8 and becomes "1234567", while
        // "12345671" fails with expected 0.
        if (data.size() == bodyLength + 1) {
            const int expected = gs1CheckDigit(data.left(bodyLength));
            if (data.at(bodyLength).unicode() - '0' != expected)
                return fail(QStringLiteral("dígito verificador inválido em \"%1\" (esperado %2)")
                                .arg(data)
                                .arg(expected));
            data.chop(1);
        }
        return true;
    }
    if (displayName.startsWith(QLatin1String("UPC suplemento"))) {
        // The supplement length comes from the name's last character. The data is not trimmed
        // here, so spaces fail the digit check.
        const int n = displayName.endsWith(QLatin1Char('2')) ? 2 : 5;
        if (!allDigits(data) || data.size() != n)
            return fail(QStringLiteral("\"%1\" deve ter %2 dígitos").arg(data).arg(n));
        return true;
    }
    if (zintSymbology == BARCODE_CODABAR) {
        // Start and stop characters are part of Codabar; add the usual A...B when absent.
        const QString starts = QStringLiteral("ABCDabcd");
        // If either end lacks a start/stop letter, the whole string is wrapped: "12345" becomes
        // "A12345B" and "A123" becomes "AA123B".
        if (!starts.contains(data.front()) || !starts.contains(data.back()))
            data = QLatin1Char('A') + data + QLatin1Char('B');
    }
    return true;
}

} // namespace report
