/*
 * Compiles one report page element into a PagePlan that the page flow later walks. It copies the
 * paper, printable area and page column positions, and compiles visible non-band children as page
 * objects. Band children are sorted by their top, compiled, and linked to their child bands by
 * name, with cycles cut. A single pass in that order then gives each band its role: single roles
 * such as title or page footer, or a place in a DataSection built around each master data band.
 */
#include "report/engine/PagePlan.h"

#include "report/document/Units.h"

#include <algorithm>

namespace report
{

PagePlan PagePlan::compile(const std::shared_ptr<const ReportElement> &page, EngineContext &context,
                           QStringList *problems)
{
    PagePlan plan;
    const PageView view(*page);
    plan.page = page;
    plan.paperMm = view.paperSizeMm();
    plan.landscape = view.isLandscape();
    plan.printable = view.printableRectPx();
    plan.titleBeforeHeader = view.titleBeforeHeader();
    // With several page columns, each column's left edge and the shared width come from the layout
    // in mm. Otherwise one column starts at 0 and spans the whole printable width.
    if (view.columns() > 1) {
        for (const double mm : view.columnPositionsMm())
            plan.columnX.push_back(Units::mmToPx(mm));
        plan.columnWidth = Units::mmToPx(view.columnWidthMm());
    } else {
        plan.columnX.push_back(0);
        plan.columnWidth = plan.printable.width();
    }

    std::vector<std::shared_ptr<const ReportElement>> bandElements;
    // Bands are kept apart for sorting. Other visible objects, except pages and unrecognised
    // kinds, become page objects. Invisible ones are dropped here and never printed.
    for (const auto &child : page->children()) {
        const ElementKind kind = ObjectView::kindOf(child->className());
        if (kind == ElementKind::Band)
            bandElements.push_back(child);
        else if (kind != ElementKind::Other && kind != ElementKind::Page && ObjectView(*child).isVisible())
            plan.pageObjects.push_back(CompiledBand::compileObject(child, context, problems));
    }
    // Bands are associated by their design order, top to bottom.
    std::stable_sort(bandElements.begin(), bandElements.end(), [](const auto &a, const auto &b) {
        // stable_sort keeps bands that share a top in document order, so ties are settled the same
        // way on every run.
        return ObjectView(*a).top() < ObjectView(*b).top();
    });
    for (const auto &e : bandElements)
        plan.bands.push_back(CompiledBand::compile(e, context, problems));
    for (auto &band : plan.bands) {
        const QString childName = BandView(*band.element).childName();
        if (childName.isEmpty())
            continue;
        // Child names match case-insensitively and a band never becomes its own child. If several
        // bands share the name, the last one in sorted order wins.
        for (const auto &other : plan.bands)
            if (other.name.compare(childName, Qt::CaseInsensitive) == 0 && &other != &band)
                band.child = &other;
    }
    // A chain of child bands that comes back to itself would print forever: cut it.
    for (auto &band : plan.bands) {
        // Walks the chain for at most bands.size() + 1 links. A chain without a loop ends sooner.
        // With A→B→A and two bands, A's walk reaches 3 steps, so A's link is cut, and B's walk
        // then stops at A.
        size_t steps = 0;
        for (const CompiledBand *b = band.child; b && steps <= plan.bands.size(); b = b->child)
            ++steps;
        if (steps > plan.bands.size()) {
            problems->append(QStringLiteral("%1: as bandas filhas formam um ciclo").arg(band.name));
            band.child = nullptr;
        }
    }

    using T = BandView::Type;
    // Headers and group headers wait here for the next master data band. A second Header before
    // that band replaces the first, and bands left pending after the last master attach to
    // nothing.
    const CompiledBand *pendingHeader = nullptr;
    std::vector<const CompiledBand *> pendingGroups;
    DataSection *last = nullptr;
    size_t footersSeen = 0;
    // Single-role bands (title, summary, page and column headers and footers, overlay) keep the
    // last band of each type in design order.
    for (const auto &band : plan.bands) {
        switch (band.type) {
        case T::ReportTitle:
            plan.title = &band;
            break;
        case T::ReportSummary:
            plan.summary = &band;
            break;
        case T::PageHeader:
            plan.pageHeader = &band;
            break;
        case T::PageFooter:
            plan.pageFooter = &band;
            break;
        case T::ColumnHeader:
            plan.columnHeader = &band;
            break;
        case T::ColumnFooter:
            plan.columnFooter = &band;
            break;
        case T::Overlay:
            plan.overlay = &band;
            break;
        case T::Header:
            pendingHeader = &band;
            break;
        case T::GroupHeader:
            pendingGroups.push_back(&band);
            break;
        case T::MasterData: {
            DataSection s;
            s.header = pendingHeader;
            s.groupHeaders = pendingGroups;
            s.master = &band;
            plan.sections.push_back(s);
            // `last` points into `sections`. It is reset after every push_back, so a reallocation
            // never leaves it dangling.
            last = &plan.sections.back();
            pendingHeader = nullptr;
            pendingGroups.clear();
            footersSeen = 0;
            break;
        }
        case T::GroupFooter:
            // The first footer below the data band closes the innermost group.
            if (last && footersSeen < last->groupHeaders.size()) {
                last->groupFooters.resize(last->groupHeaders.size(), nullptr);
                last->groupFooters[last->groupHeaders.size() - 1 - footersSeen++] = &band;
            }
            break;
        case T::Footer:
            // Only the first Footer after a master data band is kept.
            if (last && !last->footer)
                last->footer = &band;
            break;
        case T::DetailData:
        case T::SubdetailData:
            problems->append(
                QStringLiteral("%1: bandas de detalhe (mestre-detalhe) não são suportadas").arg(band.name));
            break;
        case T::Child:
        case T::Unknown:
            break;
        }
    }
    return plan;
}

// True when any band, or any page object's text or value expression, refers to the variable. The
// engine uses this to decide on a counting pass.
bool PagePlan::usesSystemVariable(SystemVariable v) const
{
    for (const auto &b : bands)
        if (b.usesSystemVariable(v))
            return true;
    for (const auto &o : pageObjects)
        if (o.text.usesSystemVariable(v) || (o.value && o.value->usesSystemVariable(v)))
            return true;
    return false;
}

} // namespace report
