#pragma once

#include <QChar>
#include <QString>

namespace report
{

// How a layout file was spelled, remembered at load so that saving writes it back the
// same way: the byte encoding (files of older writers hold raw Windows-1252 bytes behind
// a utf-8 declaration), the decimal mark of stored numbers, the line ends and the XML
// declaration's `standalone` flag.
struct DocumentFormat {
    enum class Encoding { Utf8, Windows1252 };
    Encoding encoding = Encoding::Utf8;
    QChar decimalSeparator = QLatin1Char('.');
    QString lineEnd = QStringLiteral("\r\n");
    bool standalone = false; // writes standalone="no" when true
};

} // namespace report
