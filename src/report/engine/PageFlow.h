#pragma once

#include "report/engine/PagePlan.h"
#include "report/prepared/PreparedReport.h"

#include <functional>

namespace report
{

// Places bands on the pages of one report page's run: keeps the current position, breaks
// to the next page column or page when a band does not fit, prints page headers and
// footers, and sends each finished page to the prepared report (or only counts it).
class PageFlow
{
  public:
    PageFlow(const PagePlan &plan, EngineContext &context, const ValueFormatter &formatter,
             PreparedReport *output, int *pageNumber);

    void start();  // the first page: overlay, page objects, title and page header
    void finish(); // the last page's footer, then hand the page over

    // A band across the whole printable width (title, summary).
    void printWide(const CompiledBand &band);
    // A band in the current page column (data bands and their headers and footers).
    void printInColumn(const CompiledBand &band);
    // One record of a data band with band columns: cells left to right, then a new row.
    void printCell(const CompiledBand &band);
    void closeRow();
    void newPage();

    bool hasDataOnPage() const { return m_y > m_columnTop + 0.01 || m_cell > 0 || m_column > 0; }
    // Called after every page or column break, e.g. to reprint a header.
    void setOnBreak(std::function<void()> callback) { m_onBreak = std::move(callback); }

  private:
    // A band and its child bands with their objects prepared for the current record,
    // relative to the stack's top-left; heights grown by stretching memos.
    struct LaidOut {
        const CompiledBand *band;
        std::vector<PreparedObject> objects;
        double width;
        double height;
    };
    using Stack = std::vector<LaidOut>;
    Stack layoutStack(const CompiledBand &band, double width);
    static double heightOf(const Stack &stack);
    double placeStack(Stack &stack, double x, double y);
    // Lays out, makes room (breaking the column or page when needed), and places.
    double printStack(const CompiledBand &band, double x, double width, bool keepRowTop, bool inColumn);

    double stretch(const CompiledBand &band, std::vector<PreparedObject> &objects) const;
    double stackHeight(const CompiledBand &band) const; // the band and its child bands
    double emitStack(const CompiledBand &band, double x, double y, double width);
    void ensureSpace(double height);
    void beginPage();
    void endPage();

    const PagePlan &m_plan;
    EngineContext &m_context;
    const ValueFormatter &m_formatter;
    PreparedReport *m_output;
    int *m_pageNumber;
    PreparedPage m_page;
    bool m_open = false;
    bool m_firstPage = true;
    double m_y = 0;         // from the printable top
    double m_columnTop = 0; // where page columns start on this page
    double m_bottom = 0;    // lowest y a band may reach
    int m_column = 0;
    int m_cell = 0; // band column of the next record
    double m_rowTop = 0;
    double m_rowHeight = 0;
    bool m_breaking = false;
    std::function<void()> m_onBreak;
};

} // namespace report
