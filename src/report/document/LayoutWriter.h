#pragma once

#include "report/document/DocumentFormat.h"
#include "report/document/ReportElement.h"

#include <QByteArray>

namespace report
{

// Writes an element tree in the format's own style: two-space indentation, attributes
// in their stored order, and the numeric character references the format uses
// (&#34; &#38; &#60; &#62; &#13;&#10;), in the encoding the layout was read with.
class LayoutWriter
{
  public:
    static QByteArray write(const ReportElement &root, const DocumentFormat &format = {});
    static QString escape(const QString &value, bool windows1252);
};

} // namespace report
