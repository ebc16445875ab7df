#pragma once

#include "report/engine/ReportDataset.h"

#include <vector>

namespace report
{

// Plausible records made up from field names, computed on demand (nothing is stored, so
// any count costs the same memory): valid EAN-13 codes for barcode fields (GTIN, EAN,
// BARRA...), prices for price-like fields (VALOR, PRECO, PRICE...; marked as money),
// product names, units, codes, quantities and dates; text elsewhere.
class SyntheticDataset : public ReportDataset
{
  public:
    enum class FieldKind { Barcode, Price, Quantity, Code, Date, Description, Unit, Category, Text };

    SyntheticDataset(QString userName, QStringList fieldNames, int count);

    QString userName() const override { return m_userName; }
    QStringList fieldNames() const override { return m_fields; }
    int recordCount() const override { return m_count; }
    QVariant value(int row, const QString &field) const override;
    bool isCurrency(const QString &field) const override;

    static FieldKind kindOf(const QString &fieldName);
    static QString ean13(qint64 number); // "789" + 9 digits of `number` + check digit
    static int ean13CheckDigit(const QString &twelveDigits);

  private:
    QString m_userName;
    QStringList m_fields;
    int m_count;
};

} // namespace report
