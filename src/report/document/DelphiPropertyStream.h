#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace report
{

// Reads the binary property streams older layouts keep in `PropData` attributes (hex
// text): a sequence of (name, typed value) pairs. Lists become QVariantList, strings
// QString (ANSI strings decoded as Windows-1252), integers qint64, binary QByteArray.
class DelphiPropertyStream
{
  public:
    using Properties = QList<QPair<QString, QVariant>>;
    // `ok` is false when the stream ends early or holds an unknown value type; the
    // properties read before that point are returned.
    static Properties parse(const QByteArray &bytes, bool *ok = nullptr);
    static Properties parseHex(const QString &hex, bool *ok = nullptr);
};

} // namespace report
