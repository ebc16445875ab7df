/*
 * Runs a layout against its datasets to fill a PreparedReport. prepare() reports an ignored script
 * and checks whether any page uses the total page count; if so, it first calls run() with no
 * output just to count pages. run() compiles each visible report page into a PagePlan and prints
 * it once, or once per record of its bound dataset. Each print drives one PageFlow through start,
 * every data section, the summary and finish. SectionRunner handles one section's records, group
 * changes, headers and footers, and registers a break callback on the flow that it removes when
 * done.
 */
#include "report/engine/ReportEngine.h"

#include "report/engine/PageFlow.h"
#include "report/script/BuiltinFunctions.h"

#include <QRegularExpression>
#include <QSet>

namespace report
{

namespace
{

// Script events bound to objects (OnBeforePrint="Memo1OnBeforePrint"...): not run.
void collectEvents(const ReportElement &e, QStringList *events)
{
    // Keeps the value of every non-empty attribute whose name starts with "On", recursing into all
    // children. Duplicates are removed by the caller.
    for (const auto &a : e.attributes())
        if (a.first.startsWith(QLatin1String("On")) && !a.second.isEmpty())
            events->append(a.second);
    for (const auto &c : e.children())
        collectEvents(*c, events);
}

// Prints the records of one data band with its headers, group bands and footer.
class SectionRunner
{
  public:
    SectionRunner(const DataSection &section, PageFlow &flow, EngineContext &context, QStringList *problems)
        : m_s(section), m_flow(flow), m_context(context), m_problems(problems)
    {
    }

    // The record count comes from the bound dataset. A named dataset that was not supplied is
    // reported and gives zero records. A band without a dataset name uses its own row count.
    void run()
    {
        const CompiledBand &master = *m_s.master;
        int records = 0;
        if (master.dataset >= 0)
            records = m_context.dataset(master.dataset)->recordCount();
        else if (!master.datasetName.isEmpty())
            m_problems->append(QStringLiteral("%1: o conjunto de dados \"%2\" não foi fornecido")
                                   .arg(master.name, master.datasetName));
        else
            records = master.rowCount;

        // One key per group level, holding the value of the last printed record.
        std::vector<QString> keys(m_s.groupHeaders.size());
        int printed = 0;
        int previousRow = -1;
        // The callback captures this runner, which is a temporary in ReportEngine::run, so it is
        // cleared again at the end of run().
        m_flow.setOnBreak([this] { reprintHeaders(); });
        for (int row = 0; row < records; ++row) {
            setRow(row);
            // Set before the filter runs, so a skipped record sees the same line number as the
            // next printed one.
            m_context.setLine(printed + 1);
            if (master.filter && !BuiltinFunctions::truth(master.filter->evaluate(m_context)))
                continue;
            // Group changes: close the inner groups of the previous record, open the new ones.
            size_t changedLevel = keys.size();
            // changedLevel becomes the outermost level whose key differs. With keys [A, X] and a
            // new record [A, Y], it is 1: only G2 closes and reopens. A change at level 0 reopens
            // every inner level too. For the first printed record every level counts as changed.
            for (size_t g = 0; g < keys.size(); ++g) {
                const auto &condition = m_s.groupHeaders[g]->condition;
                const QString key = condition
                                        ? BuiltinFunctions::text(condition->evaluate(m_context), m_formatter)
                                        : QString();
                if (printed == 0 || key != keys[g]) {
                    changedLevel = qMin(changedLevel, g);
                }
                keys[g] = key;
            }
            if (printed > 0 && changedLevel < keys.size()) {
                // Footers print while the previous record is current, so they show the values of
                // the group's last record. The current row is restored afterwards.
                setRow(previousRow);
                closeGroups(changedLevel);
                setRow(row);
            }
            // The section header prints once, before the first printed record. m_headerShown keeps
            // a page break from reprinting it before then.
            if (printed == 0 && m_s.header) {
                m_flow.printInColumn(*m_s.header);
                m_headerShown = true;
            }
            for (size_t g = changedLevel; g < keys.size(); ++g)
                m_flow.printInColumn(*m_s.groupHeaders[g]);
            // A new page is forced only between records and only when the page already holds data,
            // so the first record never leaves a blank page behind.
            if (master.startNewPage && m_flow.hasDataOnPage() && printed > 0)
                m_flow.newPage();
            m_context.accumulate(master.name);
            if (master.columns > 1)
                m_flow.printCell(master);
            else
                m_flow.printInColumn(master);
            previousRow = row;
            ++printed;
        }
        // A section where every record was filtered out, or that had none, prints no header, group
        // band or footer.
        if (printed > 0) {
            setRow(previousRow);
            closeGroups(0);
            if (m_s.footer)
                m_flow.printInColumn(*m_s.footer);
        }
        // Ends a partial row of band-column cells, so the next section starts on a fresh row.
        m_flow.closeRow();
        m_flow.setOnBreak({});
    }

  private:
    void setRow(int row)
    {
        if (m_s.master->dataset >= 0)
            m_context.setRow(m_s.master->dataset, row);
    }

    void closeGroups(size_t fromLevel)
    {
        // Counts down from the innermost group to fromLevel. groupFooters can be shorter than
        // groupHeaders or hold nulls where a group has no footer.
        for (size_t g = m_s.groupFooters.size(); g-- > fromLevel;)
            if (m_s.groupFooters[g])
                m_flow.printInColumn(*m_s.groupFooters[g]);
    }

    void reprintHeaders()
    {
        if (m_headerShown && m_s.header && m_s.header->reprintOnNewPage)
            m_flow.printInColumn(*m_s.header);
        for (const auto *g : m_s.groupHeaders)
            if (g->reprintOnNewPage)
                m_flow.printInColumn(*g);
    }

    const DataSection &m_s;
    PageFlow &m_flow;
    EngineContext &m_context;
    QStringList *m_problems;
    const ValueFormatter m_formatter;
    bool m_headerShown = false;
};

} // namespace

// The start time is captured at construction, so [Date] and [Time] stay the same through both
// passes.
ReportEngine::ReportEngine(std::shared_ptr<const ReportElement> root, std::vector<ReportDataset *> datasets)
    : m_root(std::move(root)), m_datasets(std::move(datasets)), m_start(QDateTime::currentDateTime())
{
}

// Repeated messages are dropped and the first-seen order is kept.
void ReportEngine::note(const QString &message)
{
    if (!m_messages.contains(message))
        m_messages.append(message);
}

bool ReportEngine::hasScript(const ReportElement &root)
{
    QString script = root.attribute(QStringLiteral("ScriptText.Text"));
    // Strips //, { } and (* *) comments and then all whitespace. "begin // x end." reduces to
    // "beginend." and counts as no script.
    static const QRegularExpression comments(QStringLiteral("//[^\\n]*|\\{[^}]*\\}|\\(\\*.*?\\*\\)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    script.remove(comments);
    script.remove(QRegularExpression(QStringLiteral("\\s+")));
    return !script.isEmpty() && script.compare(QLatin1String("beginend."), Qt::CaseInsensitive) != 0;
}

// With a null output the pages are only counted. The return value is the number of pages produced,
// which the first pass hands to the second as totalPages.
int ReportEngine::run(PreparedReport *output, int totalPages, QStringList *problems)
{
    EngineContext context(m_datasets, LayoutDeclarations::variables(*m_root));
    context.setStartTime(m_start);
    context.setTotalPages(totalPages);
    const ValueFormatter formatter;
    int pageNumber = 0;
    for (const auto &child : m_root->children()) {
        if (ObjectView::kindOf(child->className()) != ElementKind::Page)
            continue;
        if (!ObjectView(*child).isVisible())
            continue;
        const PagePlan plan = PagePlan::compile(child, context, problems);
        // A page bound to a dataset is printed once per record of it.
        const QString pageData = ObjectView(*child).dataSetName();
        // A page with no dataset name, or whose name has no matching index, runs once.
        const int pageDataset = pageData.isEmpty() ? -1 : context.datasetIndex(pageData);
        const int runs = pageDataset >= 0 ? context.dataset(pageDataset)->recordCount() : 1;
        for (int record = 0; record < runs; ++record) {
            if (pageDataset >= 0)
                context.setRow(pageDataset, record);
            // A fresh PageFlow for each record, all sharing pageNumber, so numbering continues
            // across pages and records.
            PageFlow flow(plan, context, formatter, output, &pageNumber);
            flow.start();
            for (const auto &section : plan.sections)
                SectionRunner(section, flow, context, problems).run();
            if (plan.summary)
                flow.printWide(*plan.summary);
            flow.finish();
        }
    }
    // Missing datasets and variable errors are gathered by the context during the run and reported
    // once at the end.
    for (const QString &name : context.missingDatasets())
        problems->append(
            QStringLiteral("O conjunto de dados \"%1\" usado no layout não foi fornecido").arg(name));
    for (const QString &e : context.variableErrors())
        problems->append(QStringLiteral("Variável %1").arg(e));
    return pageNumber;
}

bool ReportEngine::prepare(PreparedReport &output)
{
    output.clear();
    m_messages.clear();
    if (!m_root)
        return false;
    output.setDocument(m_root);
    if (hasScript(*m_root)) {
        QStringList events;
        collectEvents(*m_root, &events);
        events.removeDuplicates();
        QString text =
            QStringLiteral("O script do layout não é executado; o relatório foi preparado sem ele");
        if (!events.isEmpty())
            text += QStringLiteral(" (eventos ignorados: %1)").arg(events.join(QStringLiteral(", ")));
        note(text);
    }

    // [TotalPages#] needs the page count first: a counting pass without output.
    bool needsTotal = false;
    {
        // A throwaway context and problem list, used only to find the page total variable. This
        // check compiles every page element, visible or not.
        EngineContext probe(m_datasets, LayoutDeclarations::variables(*m_root));
        QStringList ignored;
        for (const auto &child : m_root->children())
            if (ObjectView::kindOf(child->className()) == ElementKind::Page &&
                PagePlan::compile(child, probe, &ignored).usesSystemVariable(SystemVariable::TotalPages))
                needsTotal = true;
    }
    QStringList problems;
    int total = 0;
    if (needsTotal) {
        QStringList firstPass;
        // The counting pass's problems are discarded, so only the real pass reports.
        total = run(nullptr, 0, &firstPass);
    }
    run(&output, total, &problems);
    for (const QString &p : problems)
        note(p);
    if (output.pageCount() == 0)
        note(QStringLiteral("O layout não produziu nenhuma página"));
    return output.pageCount() > 0;
}

} // namespace report
