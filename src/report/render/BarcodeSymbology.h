#pragma once

#include <QString>

namespace report
{

// The layout's bar type names (bcCode128, bcCodeEAN13, bcCodeQR...) mapped to zint
// symbologies, and the data checks zint leaves to the caller (EAN/UPC lengths and check
// digits), so that wrong data is reported instead of silently padded.
struct BarcodeSymbology {
    int zintSymbology = 0; // 0: the bar type is unknown
    int option1 = -1;      // zint option_1 when >= 0 (QR error level)
    int option2 = 0;       // zint option_2 (check digits for Code 39, 2 of 5, MSI, Codabar)
    bool twoDimensional = false;
    bool gs1 = false;
    QString displayName; // for messages: "EAN-13", "Code 128"...

    // calcCheckSum: the layout asks for an optional check digit to be added.
    static BarcodeSymbology fromBarType(const QString &barType, bool calcCheckSum);

    // Adapts the data to what zint expects. On refusal returns false with a message in
    // Portuguese (e.g. a wrong EAN check digit).
    bool prepareData(QString &data, QString *error) const;

    // The GS1 mod-10 check digit (weights 3,1 from the right) of a digit string.
    static int gs1CheckDigit(const QString &digits);
};

} // namespace report
