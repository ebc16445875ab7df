#pragma once

#include "report/document/ReportElement.h"

#include <QList>
#include <QString>

namespace report
{

struct DatasetDeclaration {
    QString component; // the host's component name (DataSet)
    QString userName;  // the name expressions use (DataSetName)
};

struct VariableDeclaration {
    QString name;
    QString expression; // the value is an expression: 'text', 12, <ds."F">...
};

// The datasets and report variables a layout declares, from the <Datasets>/<Variables>
// elements of newer files or from the root's PropData stream of older ones.
class LayoutDeclarations
{
  public:
    static QList<DatasetDeclaration> datasets(const ReportElement &root);
    // Categories (names starting with a blank) are left out.
    static QList<VariableDeclaration> variables(const ReportElement &root);
};

} // namespace report
