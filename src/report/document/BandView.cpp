/*
 * Maps the class name a band element is stored under to its band role through a fixed table, and
 * tells which roles read records from a dataset.
 */
#include "report/document/BandView.h"

#include <QHash>

namespace report
{

BandView::Type BandView::typeOf(const QString &cls)
{
    // Built once on the first call; a name outside the table, including one differing only in
    // letter case, gives Unknown.
    static const QHash<QString, Type> types = {
        {QStringLiteral("TfrxReportTitle"), Type::ReportTitle},
        {QStringLiteral("TfrxReportSummary"), Type::ReportSummary},
        {QStringLiteral("TfrxPageHeader"), Type::PageHeader},
        {QStringLiteral("TfrxPageFooter"), Type::PageFooter},
        {QStringLiteral("TfrxHeader"), Type::Header},
        {QStringLiteral("TfrxFooter"), Type::Footer},
        {QStringLiteral("TfrxMasterData"), Type::MasterData},
        {QStringLiteral("TfrxDetailData"), Type::DetailData},
        {QStringLiteral("TfrxSubdetailData"), Type::SubdetailData},
        {QStringLiteral("TfrxGroupHeader"), Type::GroupHeader},
        {QStringLiteral("TfrxGroupFooter"), Type::GroupFooter},
        {QStringLiteral("TfrxChild"), Type::Child},
        {QStringLiteral("TfrxColumnHeader"), Type::ColumnHeader},
        {QStringLiteral("TfrxColumnFooter"), Type::ColumnFooter},
        {QStringLiteral("TfrxOverlay"), Type::Overlay},
    };
    return types.value(cls, Type::Unknown);
}

// Only master, detail and subdetail bands return true; group headers and every other type return
// false.
bool BandView::isDataBand() const
{
    const Type t = type();
    return t == Type::MasterData || t == Type::DetailData || t == Type::SubdetailData;
}

} // namespace report
