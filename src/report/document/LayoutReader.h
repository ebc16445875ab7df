#pragma once

#include "report/document/DocumentFormat.h"
#include "report/document/ReportElement.h"

#include <QByteArray>
#include <QString>

namespace report
{

// Reads the bytes of a layout into a lossless element tree. Tolerant as the files in
// the wild require: UTF-8, or raw Windows-1252 behind a utf-8 declaration; every
// attribute kept as written and in its order; numeric character references resolved.
class LayoutReader
{
  public:
    // nullptr on failure, with a user-facing reason (Portuguese) in `error`.
    static ReportElementPtr read(const QByteArray &bytes, DocumentFormat *format = nullptr,
                                 QString *error = nullptr);
    // Any well-formed XML tree, whatever its root (used for fragments and tests).
    static ReportElementPtr readXml(const QString &text, QString *error = nullptr);
    static bool isLayoutRoot(const ReportElement &root);
};

} // namespace report
