#pragma once

#include "report/document/ReportElement.h"

#include <QString>

namespace report
{

// The print settings a layout stores (PrintOptions.*), over the engine's defaults: the
// system's default printer, one copy, collated, all pages, the print dialog shown.
struct PrintSettings {
    enum class Pages { All, Odd, Even };
    QString printer; // empty: the system's default printer ("Default"/"Padrão" in files)
    int copies = 1;
    bool collate = true;
    QString pageNumbers; // e.g. "1,3-5"; empty: all pages
    Pages pages = Pages::All;
    bool reverse = false;
    bool showDialog = true;
    int printOnSheet = 0; // paper code to scale each page onto; 0: none
    QString printMode;    // pmDefault, pmScale, pmSplit, pmJoin

    static PrintSettings fromLayout(const ReportElement &root);
};

} // namespace report
