#pragma once

#include "report/document/LayoutDeclarations.h"
#include "report/engine/ReportDataset.h"
#include "report/script/Expression.h"

#include <QDateTime>
#include <QSet>
#include <vector>

namespace report
{

// Names and values during one preparation: the datasets with their current rows, the
// report variables (expressions compiled on first use), and the system variables.
class EngineContext : public ExpressionScope, public EvaluationContext
{
  public:
    EngineContext(const std::vector<ReportDataset *> &datasets, const QList<VariableDeclaration> &variables);

    // ExpressionScope
    int datasetIndex(const QString &userName) const override;
    int variableIndex(const QString &name) const override;
    int aggregateIndex(const QString &function, const QString &argument, const QString &band) const override;

    // EvaluationContext
    QVariant fieldValue(int dataset, const QString &field) override;
    QVariant variableValue(int variable) override;
    QVariant systemValue(SystemVariable variable) override;
    bool isCurrencyField(int dataset, const QString &field) override;
    QVariant aggregateValue(int aggregate) override;

    // Aggregates: every record of data band `band` adds to those that name it; a band that
    // shows aggregates starts them again after it is printed (group footers, page footers).
    void accumulate(const QString &band);
    void resetAggregates(const std::vector<int> &aggregates);
    int aggregateCount() const { return int(m_aggregates.size()); }

    ReportDataset *dataset(int index) const { return m_datasets[size_t(index)]; }
    void setRow(int dataset, int row) { m_rows[size_t(dataset)] = row; }
    int row(int dataset) const { return m_rows[size_t(dataset)]; }

    void setPage(int page) { m_page = page; }
    void setTotalPages(int total) { m_totalPages = total; }
    void setLine(int line) { m_line = line; }
    void setStartTime(const QDateTime &time) { m_start = time; }

    // Dataset names expressions referred to that no dataset answers to.
    QStringList missingDatasets() const { return QStringList(m_missing.begin(), m_missing.end()); }
    QStringList variableErrors() const { return m_variableErrors; }

  private:
    std::vector<ReportDataset *> m_datasets;
    std::vector<int> m_rows;
    QList<VariableDeclaration> m_variables;
    std::vector<std::unique_ptr<Expression>> m_variableExpressions;
    std::vector<bool> m_evaluating;
    struct Aggregate {
        QString function;
        QString band;
        std::shared_ptr<const Expression> argument;
        double sum = 0;
        qint64 count = 0;
    };
    mutable std::vector<Aggregate> m_aggregates;
    mutable QSet<QString> m_missing;
    QStringList m_variableErrors;
    int m_page = 1;
    int m_totalPages = 0;
    int m_line = 0;
    QDateTime m_start = QDateTime::currentDateTime();
};

} // namespace report
