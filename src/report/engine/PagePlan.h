#pragma once

#include "report/document/PageView.h"
#include "report/engine/CompiledBand.h"

#include <deque>

namespace report
{

// The rows of one data band with the bands printed around them, associated by their
// design order: headers and group headers above the data band, footers below it.
struct DataSection {
    const CompiledBand *header = nullptr;
    std::vector<const CompiledBand *> groupHeaders; // outermost first
    std::vector<const CompiledBand *> groupFooters; // outermost first, matched by position
    const CompiledBand *master = nullptr;
    const CompiledBand *footer = nullptr;
};

// One report page of the layout, compiled: its bands by role, and the objects placed
// directly on the page.
struct PagePlan {
    std::shared_ptr<const ReportElement> page;
    QSizeF paperMm;
    bool landscape = false;
    QRectF printable;            // px, origin at the paper's top-left
    std::vector<double> columnX; // px from the printable left, one per page column
    double columnWidth = 0;      // px
    bool titleBeforeHeader = true;

    std::deque<CompiledBand> bands; // owns every band; a deque keeps pointers stable
    const CompiledBand *title = nullptr;
    const CompiledBand *summary = nullptr;
    const CompiledBand *pageHeader = nullptr;
    const CompiledBand *pageFooter = nullptr;
    const CompiledBand *columnHeader = nullptr;
    const CompiledBand *columnFooter = nullptr;
    const CompiledBand *overlay = nullptr;
    std::vector<DataSection> sections;
    std::vector<CompiledObject> pageObjects;

    static PagePlan compile(const std::shared_ptr<const ReportElement> &page, EngineContext &context,
                            QStringList *problems);
    bool usesSystemVariable(SystemVariable v) const;
};

} // namespace report
