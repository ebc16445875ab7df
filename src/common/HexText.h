#pragma once

#include <QString>
#include <stdexcept>

// Value of a short hexadecimal text (digits in either case, no prefix), as the run-time
// library's conversion of "$" + text: an empty text or any other character is a conversion
// error, thrown as std::runtime_error with the user message.
inline int hexTextValue(const QString &digits)
{
    bool ok = !digits.isEmpty() && digits.size() <= 8;
    unsigned value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            value = value * 16 + (u - u'0');
        else if (u >= u'A' && u <= u'F')
            value = value * 16 + (u - u'A' + 10);
        else if (u >= u'a' && u <= u'f')
            value = value * 16 + (u - u'a' + 10);
        else
            ok = false;
    }
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'$%1' não é um valor inteiro válido").arg(digits).toStdString());
    return static_cast<int>(value);
}
