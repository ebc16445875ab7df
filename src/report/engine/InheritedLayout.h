#pragma once

#include "report/document/ReportElement.h"

namespace report
{

// Layouts that inherit from a parent file (root <inherited ParentReport="Base.fr3">)
// hold only what they change: <inherited Name="X" ...> elements with changed attributes
// and new objects. For preparation they are resolved into a whole layout.
class InheritedLayout
{
  public:
    static bool isInherited(const ReportElement &root)
    {
        return root.className() == QLatin1String("inherited");
    }
    // The parent's tree with the child's changes applied.
    static ReportElementPtr merge(const ReportElement &child, const ReportElement &parent);
    // Without the parent: pages and bands get their classes from their component names
    // (Page1, MasterData1, ReportTitle1...), so that the child's own objects still print.
    static ReportElementPtr guess(const ReportElement &child);
};

} // namespace report
