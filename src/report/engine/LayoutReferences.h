#pragma once

#include "report/document/ReportElement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace report
{

// Which datasets a layout uses and which fields it reads from each: from the declared
// dataset list, data bands, DataField bindings and every expression in texts, barcodes,
// variables, filters and group conditions. Tools use it to build data for a layout.
class LayoutReferences
{
  public:
    using DatasetFields = QList<QPair<QString, QStringList>>; // user name -> field names
    static DatasetFields datasets(const ReportElement &root);
};

} // namespace report
