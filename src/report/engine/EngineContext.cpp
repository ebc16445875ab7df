/*
 * Implements name lookup and value supply for one report preparation. While expressions compile,
 * the const ExpressionScope methods turn dataset, variable and aggregate names into indexes; while
 * they evaluate, the EvaluationContext methods turn those indexes back into values from each
 * dataset's current row, lazily compiled variable expressions, the page counters and running
 * aggregates. Aggregates grow as accumulate is called for each record of a data band and are
 * zeroed through resetAggregates.
 */
#include "report/engine/EngineContext.h"

#include "report/script/ValueFormatter.h"

namespace report
{

// Every dataset starts at row 0; m_variableExpressions and m_evaluating hold one slot per
// variable, matched by index.
EngineContext::EngineContext(const std::vector<ReportDataset *> &datasets,
                             const QList<VariableDeclaration> &variables)
    : m_datasets(datasets), m_rows(datasets.size(), 0), m_variables(variables),
      m_variableExpressions(size_t(variables.size())), m_evaluating(size_t(variables.size()), false)
{
}

// Case-insensitive linear search in which the first match wins. Unknown non-empty names go into
// m_missing, declared mutable because this method is const, for missingDatasets.
int EngineContext::datasetIndex(const QString &userName) const
{
    for (size_t i = 0; i < m_datasets.size(); ++i)
        if (m_datasets[i]->userName().compare(userName, Qt::CaseInsensitive) == 0)
            return int(i);
    if (!userName.isEmpty())
        m_missing.insert(userName);
    return -1;
}

int EngineContext::variableIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_variables.size(); ++i)
        if (m_variables[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Nothing is looked up: each call appends a new aggregate, so two identical references get
// separate slots that both accumulate. An empty argument leaves `argument` null, so the aggregate
// only counts records.
int EngineContext::aggregateIndex(const QString &function, const QString &argument, const QString &band) const
{
    Aggregate a;
    a.function = function;
    a.band = band;
    if (!argument.isEmpty())
        a.argument = std::make_shared<Expression>(Expression::compile(argument, *this));
    m_aggregates.push_back(std::move(a));
    return int(m_aggregates.size() - 1);
}

QVariant EngineContext::aggregateValue(int aggregate)
{
    if (aggregate < 0 || size_t(aggregate) >= m_aggregates.size())
        return {};
    const Aggregate &a = m_aggregates[size_t(aggregate)];
    // COUNT gives the record count, AVG the sum over that count (0.0 before any record), and any
    // other function the sum. Example: values 2, 4 and a non-number give count 3, sum 6, AVG 2.
    if (a.function == QLatin1String("COUNT"))
        return a.count;
    if (a.function == QLatin1String("AVG"))
        return a.count ? a.sum / double(a.count) : 0.0;
    return a.sum;
}

void EngineContext::accumulate(const QString &band)
{
    for (auto &a : m_aggregates) {
        if (a.band.compare(band, Qt::CaseInsensitive) != 0)
            continue;
        ++a.count;
        double value = 0;
        // A value that cannot be read as a number still counts as a record but adds nothing to the
        // sum.
        if (a.argument && ValueFormatter::toNumber(a.argument->evaluate(*this), &value))
            a.sum += value;
    }
}

void EngineContext::resetAggregates(const std::vector<int> &aggregates)
{
    // Indexes are used unchecked, so they must come from aggregateIndex.
    for (const int i : aggregates) {
        m_aggregates[size_t(i)].sum = 0;
        m_aggregates[size_t(i)].count = 0;
    }
}

QVariant EngineContext::fieldValue(int dataset, const QString &field)
{
    if (dataset < 0 || size_t(dataset) >= m_datasets.size())
        return {};
    ReportDataset *ds = m_datasets[size_t(dataset)];
    const int row = m_rows[size_t(dataset)];
    // A row outside the dataset, as in an empty one, reads as null.
    if (row < 0 || row >= ds->recordCount())
        return {};
    return ds->value(row, field);
}

QVariant EngineContext::variableValue(int variable)
{
    // A variable is flagged while its expression runs, so an expression that reaches the same
    // variable again, directly or through others, reads null instead of recursing without end.
    if (variable < 0 || variable >= m_variables.size() || m_evaluating[size_t(variable)])
        return {}; // unknown, or a variable that refers to itself
    auto &compiled = m_variableExpressions[size_t(variable)];
    if (!compiled) {
        // Compiled on first use and then reused, so each compile error is recorded once; blank
        // expressions are not reported.
        compiled = std::make_unique<Expression>(Expression::compile(m_variables[variable].expression, *this));
        if (!compiled->isValid() && !m_variables[variable].expression.trimmed().isEmpty())
            m_variableErrors.append(
                QStringLiteral("%1: %2").arg(m_variables[variable].name, compiled->error()));
    }
    m_evaluating[size_t(variable)] = true;
    const QVariant v = compiled->evaluate(*this);
    m_evaluating[size_t(variable)] = false;
    return v;
}

QVariant EngineContext::systemValue(SystemVariable variable)
{
    switch (variable) {
    case SystemVariable::Page:
        return qint64(m_page);
    case SystemVariable::TotalPages:
        return qint64(m_totalPages);
    case SystemVariable::Line:
        return qint64(m_line);
    case SystemVariable::Date:
        // Date and Time come from the fixed start time, while Now reads the clock on each call.
        return m_start.date();
    case SystemVariable::Time:
        return m_start.time();
    case SystemVariable::Now:
        return QDateTime::currentDateTime();
    case SystemVariable::Count:
        break;
    }
    return {};
}

bool EngineContext::isCurrencyField(int dataset, const QString &field)
{
    return dataset >= 0 && size_t(dataset) < m_datasets.size() &&
           m_datasets[size_t(dataset)]->isCurrency(field);
}

} // namespace report
