#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// A table the engine iterates. Layouts address it by its user name, e.g.
// [frxDados."DESCRICAO"]. Applications implement this over their own data; the engine
// only reads it, row by row, from the first to the last.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;
    virtual QString userName() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual int recordCount() const = 0;
    // Null QVariant for an empty (null) value. Field names match case-insensitively.
    virtual QVariant value(int row, const QString &field) const = 0;
    // Whether the field should be shown as a currency amount when no format is given.
    virtual bool isCurrency(const QString &field) const { Q_UNUSED(field); return false; }
};

}  // namespace report
