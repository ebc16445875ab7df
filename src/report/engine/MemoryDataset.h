#pragma once

#include "report/engine/ReportDataset.h"

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <vector>

namespace report
{

// A dataset held in memory: named columns and rows of values. Field names match
// case-insensitively.
class MemoryDataset : public ReportDataset
{
  public:
    MemoryDataset(QString userName, QStringList fieldNames);

    QString userName() const override { return m_userName; }
    QStringList fieldNames() const override { return m_fields; }
    int recordCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;
    bool isCurrency(const QString &field) const override;

    void appendRow(QVariantList values); // in field order; missing values are null
    void setCurrency(const QString &field, bool currency = true);
    void clearRows() { m_rows.clear(); }
    int fieldIndex(const QString &field) const; // -1 when absent

  private:
    QString m_userName;
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QSet<QString> m_currency;    // lower-case names
    std::vector<QVariantList> m_rows;
};

} // namespace report
