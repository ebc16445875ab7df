#pragma once

#include <QByteArray>
#include <QString>

namespace report
{

// Windows-1252, the single-byte code page of layouts written by older, non-Unicode
// versions of the format's writer. Qt has no built-in codec for it without ICU.
class Windows1252
{
  public:
    static QString decode(const QByteArray &bytes);
    // Characters outside the code page become '?' unless `unencodable` is given, in which
    // case it is set to true and the caller can choose another spelling (e.g. &#NNN;).
    static QByteArray encode(const QString &text, bool *unencodable = nullptr);
    static bool canEncode(QChar c);
};

} // namespace report
