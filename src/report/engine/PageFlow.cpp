/*
 * Places compiled bands onto pages for one page plan. Callers start, print bands across the full
 * width, in a column or as cells of a multi-column row, then finish. Each print makes room through
 * ensureSpace, which moves to the next column or ends the page and begins another, calling
 * m_onBreak after the break. A band and its child chain form a stack: objects are prepared
 * relative to the band, stretched bands grow to fit measured text, then all are moved to the page
 * position. Calls share the current y, the bottom limit above the footers, the column and the open
 * cell row.
 */
#include "report/engine/PageFlow.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace report
{

PageFlow::PageFlow(const PagePlan &plan, EngineContext &context, const ValueFormatter &formatter,
                   PreparedReport *output, int *pageNumber)
    : m_plan(plan), m_context(context), m_formatter(formatter), m_output(output), m_pageNumber(pageNumber)
{
}

double PageFlow::stackHeight(const CompiledBand &band) const
{
    // Follows the same rule as layoutStack. Example: an invisible 20-high band with
    // printChildIfInvisible and a visible 10-high child gives 10.
    double h = band.visible ? band.height : 0;
    if (band.child && (band.visible || band.printChildIfInvisible))
        h += stackHeight(*band.child);
    return h;
}

double PageFlow::emitStack(const CompiledBand &band, double x, double y, double width)
{
    Stack stack = layoutStack(band, width);
    return placeStack(stack, x, y);
}

PageFlow::Stack PageFlow::layoutStack(const CompiledBand &band, double width)
{
    Stack stack;
    for (const CompiledBand *b = &band; b; b = b->child) {
        if (b->visible) {
            LaidOut l{b, {}, width, b->height};
            l.objects.reserve(b->objects.size());
            for (const auto &o : b->objects)
                l.objects.push_back(o.prepare(QPointF(0, 0), width, b->height, m_context, m_formatter));
            if (b->stretched)
                l.height = stretch(*b, l.objects);
            stack.push_back(std::move(l));
        }
        // The chain stops at an invisible band unless that band lets its child print.
        if (!b->visible && !b->printChildIfInvisible)
            break;
    }
    return stack;
}

double PageFlow::heightOf(const Stack &stack)
{
    double h = 0;
    for (const auto &l : stack)
        h += l.height;
    return h;
}

double PageFlow::placeStack(Stack &stack, double x, double y)
{
    double used = 0;
    for (auto &l : stack) {
        const QPointF origin = m_plan.printable.topLeft() + QPointF(x, y + used);
        // The band's own fill or frame goes into the page list ahead of its objects.
        if (l.band->drawsItself) {
            PreparedObject self;
            self.source = l.band->element;
            self.rect = QRectF(origin, QSizeF(l.width, l.height));
            m_page.objects.push_back(std::move(self));
        }
        for (auto &o : l.objects) {
            o.rect.translate(origin);
            m_page.objects.push_back(std::move(o));
        }
        // Totals shown in footers start again after them; in a data band they run on.
        if (!l.band->aggregates.empty() && l.band->type != BandView::Type::MasterData)
            m_context.resetAggregates(l.band->aggregates);
        used += l.height;
    }
    return used;
}

double PageFlow::stretch(const CompiledBand &band, std::vector<PreparedObject> &objects) const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return band.height; // no fonts to measure with
    double growth = 0;
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &o = band.objects[i];
        if (!o.stretches || objects[i].text.isEmpty())
            continue;
        const QFontMetricsF metrics(o.font);
        // The usable width leaves out the gaps on both sides, at least 1; the 1e6 height lets the
        // text take all the height it needs.
        const double textWidth = qMax(1.0, objects[i].rect.width() - 2 * o.gapX);
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6),
                                                   o.wordWrap ? Qt::TextWordWrap : 0, objects[i].text);
        const double delta = needed.height() + 2 * o.gapY - objects[i].rect.height();
        // Growth of half a unit or less is ignored as rounding.
        if (delta <= 0.5)
            continue;
        const double oldBottom = objects[i].rect.bottom();
        objects[i].rect.setHeight(objects[i].rect.height() + delta);
        // Objects below move down with it, unless told not to.
        for (size_t k = 0; k < objects.size(); ++k)
            if (k != i && band.objects[k].shifts && objects[k].rect.top() >= oldBottom - 0.5)
                objects[k].rect.translate(0, delta);
        // The band grows by the largest single delta; memos growing by 6 and 8 make it 8 taller.
        growth = qMax(growth, delta);
    }
    return band.height + growth;
}

// With keepRowTop the stack goes at m_rowTop without asking for space, which printCell already
// did; with inColumn the current column's x is added.
double PageFlow::printStack(const CompiledBand &band, double x, double width, bool keepRowTop, bool inColumn)
{
    // The column is known only once there is room: x is taken from it afterwards.
    auto left = [&] { return inColumn ? m_plan.columnX[size_t(m_column)] + x : x; };
    // Without stretching, design heights are enough, so objects are prepared only once, when
    // placed.
    if (!band.stretchesInStack()) {
        const double h = stackHeight(band);
        if (h > 0 && !keepRowTop)
            ensureSpace(h);
        return h > 0 ? emitStack(band, left(), keepRowTop ? m_rowTop : m_y, width) : 0;
    }
    Stack stack = layoutStack(band, width);
    const double h = heightOf(stack);
    if (h <= 0)
        return 0;
    if (!keepRowTop) {
        // The page number is noted before making room, so a page break can be detected afterwards.
        const int page = *m_pageNumber;
        ensureSpace(h);
        if (page != *m_pageNumber) // laid out again for the new page's [Page#]
            stack = layoutStack(band, width);
    }
    return placeStack(stack, left(), keepRowTop ? m_rowTop : m_y);
}

void PageFlow::beginPage()
{
    // The page number is shared with the caller through m_pageNumber and set in the context before
    // anything is prepared, so headers and page objects show the new number.
    ++*m_pageNumber;
    m_context.setPage(*m_pageNumber);
    m_page = PreparedPage();
    m_page.paperSizeMm = m_plan.paperMm;
    m_page.landscape = m_plan.landscape;
    m_open = true;
    m_y = 0;
    m_column = 0;
    m_cell = 0;
    const double width = m_plan.printable.width();
    if (m_plan.overlay && m_plan.overlay->visible)
        emitStack(*m_plan.overlay, 0, 0, width);
    for (const auto &o : m_plan.pageObjects)
        m_page.objects.push_back(
            o.prepare(m_plan.printable.topLeft(), width, m_plan.printable.height(), m_context, m_formatter));
    const bool first = m_firstPage;
    m_firstPage = false;
    // Page and column footers are reserved on every page, so bands stop above them.
    m_bottom = m_plan.printable.height();
    if (m_plan.pageFooter && m_plan.pageFooter->visible)
        m_bottom -= stackHeight(*m_plan.pageFooter);
    if (m_plan.columnFooter && m_plan.columnFooter->visible)
        m_bottom -= stackHeight(*m_plan.columnFooter);
    auto header = [&] {
        if (m_plan.pageHeader && (!first || m_plan.pageHeader->printOnFirstPage))
            m_y += emitStack(*m_plan.pageHeader, 0, m_y, width);
    };
    // The title prints only on the first page, before or after the page header as
    // titleBeforeHeader says; the header is left out of the first page unless printOnFirstPage is
    // set.
    if (first && m_plan.title && m_plan.titleBeforeHeader) {
        m_y += emitStack(*m_plan.title, 0, m_y, width);
        header();
    } else {
        header();
        if (first && m_plan.title)
            m_y += emitStack(*m_plan.title, 0, m_y, width);
    }
    if (m_plan.columnHeader)
        m_y += emitStack(*m_plan.columnHeader, 0, m_y, width);
    // ensureSpace sends each new column back to this height.
    m_columnTop = m_y;
}

void PageFlow::endPage()
{
    // Does nothing when no page is open.
    if (!m_open)
        return;
    const double width = m_plan.printable.width();
    if (m_plan.columnFooter && m_plan.columnFooter->visible)
        emitStack(*m_plan.columnFooter, 0, m_bottom, width);
    if (m_plan.pageFooter && m_plan.pageFooter->visible)
        emitStack(*m_plan.pageFooter, 0, m_plan.printable.height() - stackHeight(*m_plan.pageFooter), width);
    if (m_output)
        m_output->addPage(std::move(m_page));
    m_page = PreparedPage();
    m_open = false;
}

void PageFlow::start()
{
    beginPage();
}

void PageFlow::finish()
{
    closeRow();
    endPage();
}

void PageFlow::newPage()
{
    closeRow();
    endPage();
    beginPage();
    // Bands printed by the break handler may need room themselves; the flag keeps the handler from
    // being entered again.
    if (m_onBreak && !m_breaking) {
        m_breaking = true;
        m_onBreak();
        m_breaking = false;
    }
}

void PageFlow::ensureSpace(double height)
{
    // A band taller than an empty page is printed anyway (and clipped by the page).
    if (m_y + height <= m_bottom + 0.01 || m_y <= m_columnTop + 0.01)
        return;
    // The next column is used before a new page is begun.
    if (m_column + 1 < int(m_plan.columnX.size())) {
        ++m_column;
        m_y = m_columnTop;
        if (m_onBreak && !m_breaking) {
            m_breaking = true;
            m_onBreak();
            m_breaking = false;
        }
        return;
    }
    newPage();
}

void PageFlow::printWide(const CompiledBand &band)
{
    closeRow();
    m_y += printStack(band, 0, m_plan.printable.width(), false, false);
}

void PageFlow::printInColumn(const CompiledBand &band)
{
    closeRow();
    m_y += printStack(band, 0, m_plan.columnWidth, false, true);
}

void PageFlow::printCell(const CompiledBand &band)
{
    if (m_cell == 0) {
        // The row starts where there is room for this record; later cells share its top.
        if (!band.stretchesInStack())
            ensureSpace(stackHeight(band));
        else
            ensureSpace(heightOf(layoutStack(band, band.columnWidth)));
        m_rowTop = m_y;
        m_rowHeight = 0;
    }
    // Example: cell 2 with columnWidth 60 and columnGap 5 starts 130 right of the column.
    const double x = m_plan.columnX[size_t(m_column)] + m_cell * (band.columnWidth + band.columnGap);
    const double h = printStack(band, x, band.columnWidth, true, false);
    m_rowHeight = qMax(m_rowHeight, h);
    m_y = m_rowTop; // the row is only complete when closed
    // The row closes once band.columns cells are filled.
    if (++m_cell >= band.columns)
        closeRow();
}

void PageFlow::closeRow()
{
    if (m_cell == 0)
        return;
    // The next band starts below the tallest cell of the row.
    m_y = m_rowTop + m_rowHeight;
    m_cell = 0;
}

} // namespace report
