/*
 * Reads a band element's attributes through the typed accessors of ObjectView, adding the band's
 * role, its column layout, its data binding and the flags that steer printing. The role is worked
 * out from the element's class name at each call rather than stored.
 */
#pragma once

#include "report/document/ObjectView.h"

namespace report
{

// A band: its role in the page's flow, height and data binding. Band `Top` is a
// design-time position only; the engine places bands itself.
class BandView : public ObjectView
{
  public:
    // Unknown comes last and is what typeOf returns for a class name outside its table.
    enum class Type {
        ReportTitle,
        ReportSummary,
        PageHeader,
        PageFooter,
        Header,
        Footer,
        MasterData,
        DetailData,
        SubdetailData,
        GroupHeader,
        GroupFooter,
        Child,
        ColumnHeader,
        ColumnFooter,
        Overlay,
        Unknown
    };
    using ObjectView::ObjectView;

    static Type typeOf(const QString &className);
    // Looks the class name up again on every call, so renaming the element's class changes the
    // type at once.
    Type type() const { return typeOf(element().className()); }
    bool isDataBand() const;

    // A Columns value below 1, such as 0 or a negative number, reads as one column.
    int columns() const { return qMax(1, integer(QStringLiteral("Columns"), 1)); }
    double columnWidth() const { return number(QStringLiteral("ColumnWidth")); } // px
    double columnGap() const { return number(QStringLiteral("ColumnGap")); }     // px
    int rowCount() const { return integer(QStringLiteral("RowCount")); }
    bool startNewPage() const { return flag(QStringLiteral("StartNewPage"), false); }
    bool stretched() const { return flag(QStringLiteral("Stretched"), false); }
    QString filter() const { return text(QStringLiteral("Filter")); }
    QString condition() const { return text(QStringLiteral("Condition")); } // group header
    QString childName() const { return text(QStringLiteral("Child")); }
    bool printChildIfInvisible() const { return flag(QStringLiteral("PrintChildIfInvisible"), false); }
    bool reprintOnNewPage() const { return flag(QStringLiteral("ReprintOnNewPage"), false); }
    // Unlike the other flags here, printing on the first and on the last page defaults to true
    // when the attribute is absent.
    bool printOnFirstPage() const { return flag(QStringLiteral("PrintOnFirstPage"), true); }
    bool printOnLastPage() const { return flag(QStringLiteral("PrintOnLastPage"), true); }
};

} // namespace report
