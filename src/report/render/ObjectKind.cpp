/*
 * Maps a layout element's class name to the kind of drawing the page painter applies to it. Exact
 * names are looked up in a fixed hash first, then the band class names are compared one by one and
 * mapped to boxes. Remaining names ending in one of four data-component suffixes are non-printing,
 * and every other class is reported as unsupported. All matching is case-sensitive.
 */
#include "report/render/ObjectKind.h"

#include <QHash>

namespace report
{

ObjectKind objectKind(const QString &className)
{
    // Built once, on the first call, as a function-local static and shared by all later lookups.
    static const QHash<QString, ObjectKind> kinds = {
        {QStringLiteral("TfrxMemoView"), ObjectKind::Memo},
        {QStringLiteral("TfrxSysMemoView"), ObjectKind::Memo},
        {QStringLiteral("TfrxDMPMemoView"), ObjectKind::Memo},
        {QStringLiteral("TfrxTableCell"), ObjectKind::Memo},
        {QStringLiteral("TfrxBarCodeView"), ObjectKind::Barcode},
        {QStringLiteral("TfrxBarcode2DView"), ObjectKind::Barcode},
        {QStringLiteral("TfrxPictureView"), ObjectKind::Picture},
        {QStringLiteral("TfrxLineView"), ObjectKind::Line},
        {QStringLiteral("TfrxDMPLineView"), ObjectKind::Line},
        {QStringLiteral("TfrxShapeView"), ObjectKind::Shape},
        {QStringLiteral("TfrxGradientView"), ObjectKind::Gradient},
        {QStringLiteral("TfrxReportPage"), ObjectKind::Box},
        {QStringLiteral("TfrxTableObject"), ObjectKind::Box},
        {QStringLiteral("TfrxTableRow"), ObjectKind::Structural},
        {QStringLiteral("TfrxTableColumn"), ObjectKind::Structural},
        {QStringLiteral("TfrxReport"), ObjectKind::Structural},
        {QStringLiteral("TfrxDataPage"), ObjectKind::Structural},
        {QStringLiteral("TfrxDialogPage"), ObjectKind::Structural},
        {QStringLiteral("TfrxSubreport"), ObjectKind::Structural},
        {QStringLiteral("Datasets"), ObjectKind::Structural},
        {QStringLiteral("Variables"), ObjectKind::Structural},
        {QStringLiteral("Styles"), ObjectKind::Structural},
        {QStringLiteral("Formats"), ObjectKind::Structural},
        {QStringLiteral("item"), ObjectKind::Structural},
        {QStringLiteral("inherited"), ObjectKind::Structural},
    };
    const auto it = kinds.constFind(className);
    if (it != kinds.constEnd())
        return *it;
    // Bands show only their fill and frame, so they map to Box like pages; this short list is
    // scanned only for names the hash missed.
    static const char *bands[] = {
        "TfrxReportTitle",  "TfrxReportSummary", "TfrxPageHeader",  "TfrxPageFooter",    "TfrxHeader",
        "TfrxFooter",       "TfrxMasterData",    "TfrxDetailData",  "TfrxSubdetailData", "TfrxDataBand4",
        "TfrxDataBand5",    "TfrxDataBand6",     "TfrxGroupHeader", "TfrxGroupFooter",   "TfrxChild",
        "TfrxColumnHeader", "TfrxColumnFooter",  "TfrxOverlay",     "TfrxNullBand"};
    // Comparing against QLatin1String avoids building a QString for each candidate.
    for (const char *band : bands)
        if (className == QLatin1String(band))
            return ObjectKind::Box;
    // Data components on the data page (queries, connections) print nothing.
    if (className.endsWith(QLatin1String("Query")) || className.endsWith(QLatin1String("Database")) ||
        className.endsWith(QLatin1String("Table")) || className.endsWith(QLatin1String("DataSet")))
        return ObjectKind::Structural;
    // Unrecognised classes still take space on the page, so they get a placeholder rather than
    // being skipped. The suffix tests run first, so an unknown class such as "FooTable" counts as
    // structural, not unsupported.
    return ObjectKind::Unsupported;
}

} // namespace report
