#include "report/engine/PageFlow.h"

namespace report
{

PageFlow::PageFlow(const PagePlan &plan, EngineContext &context, const ValueFormatter &formatter,
                   PreparedReport *output, int *pageNumber)
    : m_plan(plan), m_context(context), m_formatter(formatter), m_output(output), m_pageNumber(pageNumber)
{
}

double PageFlow::stackHeight(const CompiledBand &band) const
{
    double h = band.visible ? band.height : 0;
    if (band.child && (band.visible || band.printChildIfInvisible))
        h += stackHeight(*band.child);
    return h;
}

void PageFlow::placeBand(const CompiledBand &band, double x, double y, double width)
{
    const QPointF origin = m_plan.printable.topLeft() + QPointF(x, y);
    if (band.drawsItself) {
        PreparedObject self;
        self.source = band.element;
        self.rect = QRectF(origin, QSizeF(width, band.height));
        m_page.objects.push_back(std::move(self));
    }
    for (const auto &o : band.objects)
        m_page.objects.push_back(o.prepare(origin, width, band.height, m_context, m_formatter));
    // Totals shown in footers start again after them; in a data band they run on.
    if (!band.aggregates.empty() && band.type != BandView::Type::MasterData)
        m_context.resetAggregates(band.aggregates);
}

double PageFlow::emitStack(const CompiledBand &band, double x, double y, double width)
{
    double used = 0;
    if (band.visible) {
        placeBand(band, x, y, width);
        used = band.height;
    }
    if (band.child && (band.visible || band.printChildIfInvisible))
        used += emitStack(*band.child, x, y + used, width);
    return used;
}

void PageFlow::beginPage()
{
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
        placeBand(*m_plan.overlay, 0, 0, width);
    for (const auto &o : m_plan.pageObjects)
        m_page.objects.push_back(
            o.prepare(m_plan.printable.topLeft(), width, m_plan.printable.height(), m_context, m_formatter));
    const bool first = m_firstPage;
    m_firstPage = false;
    m_bottom = m_plan.printable.height();
    if (m_plan.pageFooter && m_plan.pageFooter->visible)
        m_bottom -= stackHeight(*m_plan.pageFooter);
    if (m_plan.columnFooter && m_plan.columnFooter->visible)
        m_bottom -= stackHeight(*m_plan.columnFooter);
    auto header = [&] {
        if (m_plan.pageHeader && (!first || m_plan.pageHeader->printOnFirstPage))
            m_y += emitStack(*m_plan.pageHeader, 0, m_y, width);
    };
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
    m_columnTop = m_y;
}

void PageFlow::endPage()
{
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
    const double h = stackHeight(band);
    if (h <= 0)
        return;
    ensureSpace(h);
    m_y += emitStack(band, 0, m_y, m_plan.printable.width());
}

void PageFlow::printInColumn(const CompiledBand &band)
{
    closeRow();
    const double h = stackHeight(band);
    if (h <= 0)
        return;
    ensureSpace(h);
    m_y += emitStack(band, m_plan.columnX[size_t(m_column)], m_y, m_plan.columnWidth);
}

void PageFlow::printCell(const CompiledBand &band)
{
    const double h = stackHeight(band);
    if (h <= 0)
        return;
    if (m_cell == 0) {
        ensureSpace(h);
        m_rowTop = m_y;
        m_rowHeight = 0;
    }
    const double x = m_plan.columnX[size_t(m_column)] + m_cell * (band.columnWidth + band.columnGap);
    emitStack(band, x, m_rowTop, band.columnWidth);
    m_rowHeight = qMax(m_rowHeight, h);
    m_y = m_rowTop; // the row is only complete when closed
    if (++m_cell >= band.columns)
        closeRow();
}

void PageFlow::closeRow()
{
    if (m_cell == 0)
        return;
    m_y = m_rowTop + m_rowHeight;
    m_cell = 0;
}

} // namespace report
