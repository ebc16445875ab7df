/*
 * Reads the PrintOptions attributes of a layout's root element into a PrintSettings value,
 * substituting the engine's defaults for absent entries.
 */
#include "report/document/PrintSettings.h"

#include "report/document/ObjectView.h"

namespace report
{

PrintSettings PrintSettings::fromLayout(const ReportElement &root)
{
    const ObjectView v(root);
    PrintSettings s;
    s.printer = v.text(QStringLiteral("PrintOptions.Printer"));
    // Names meaning the default printer, in English or Portuguese, are cleared so that the system
    // default is used; any name beginning with Padr is treated the same way.
    if (s.printer.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ||
        s.printer.compare(QStringLiteral("Padrão"), Qt::CaseInsensitive) == 0 ||
        s.printer.startsWith(QLatin1String("Padr"), Qt::CaseInsensitive))
        s.printer.clear();
    // Copy counts below 1, such as 0 or a negative number, are raised to 1.
    s.copies = qMax(1, v.integer(QStringLiteral("PrintOptions.Copies"), 1));
    s.collate = v.flag(QStringLiteral("PrintOptions.Collate"), true);
    s.pageNumbers = v.text(QStringLiteral("PrintOptions.PageNumbers"));
    const QString pages = v.text(QStringLiteral("PrintOptions.PrintPages"));
    // Any value other than ppOdd or ppEven, including an empty one, means all pages.
    s.pages = pages == QLatin1String("ppOdd")    ? Pages::Odd
              : pages == QLatin1String("ppEven") ? Pages::Even
                                                 : Pages::All;
    s.reverse = v.flag(QStringLiteral("PrintOptions.Reverse"), false);
    s.showDialog = v.flag(QStringLiteral("PrintOptions.ShowDialog"), true);
    s.printOnSheet = v.integer(QStringLiteral("PrintOptions.PrintOnSheet"), 0);
    s.printMode = v.text(QStringLiteral("PrintOptions.PrintMode"), QStringLiteral("pmDefault"));
    return s;
}

} // namespace report
