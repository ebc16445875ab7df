/*
 * Keeps a dataset's rows in memory and finds columns by name through a hash that holds each field
 * name twice, as declared and in lower case, with currency flags kept under lower-case names.
 */
#include "report/engine/MemoryDataset.h"

namespace report
{

MemoryDataset::MemoryDataset(QString userName, QStringList fieldNames)
    : m_userName(std::move(userName)), m_fields(std::move(fieldNames))
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // Example: Total is stored under Total and total, so TOTAL finds it through the lower-case
        // fallback. With duplicate names the later column overwrites the earlier one.
        m_index.insert(m_fields[i], int(i));
        m_index.insert(m_fields[i].toLower(), int(i));
    }
}

int MemoryDataset::fieldIndex(const QString &field) const
{
    const auto exact = m_index.constFind(field); // the usual case: the layout spells it as declared
    if (exact != m_index.constEnd())
        return *exact;
    return m_index.value(field.toLower(), -1);
}

QVariant MemoryDataset::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (row < 0 || size_t(row) >= m_rows.size() || column < 0)
        return {};
    // QVariantList::value gives a null QVariant for columns past the end of a short row.
    return m_rows[size_t(row)].value(column);
}

bool MemoryDataset::isCurrency(const QString &field) const
{
    // Names are lowered here and in setCurrency, so the flag ignores case.
    return m_currency.contains(field.toLower());
}

void MemoryDataset::appendRow(QVariantList values)
{
    m_rows.push_back(std::move(values));
}

void MemoryDataset::setCurrency(const QString &field, bool currency)
{
    if (currency)
        m_currency.insert(field.toLower());
    else
        m_currency.remove(field.toLower());
}

} // namespace report
