#pragma once

#include "report/engine/ReportDataset.h"

#include <QVector>
#include <array>

class ProductList;

// The print batch (cdsTemp): one row per label copy, handed to the report engine under
// the name "frxDados". Its field names are what every stored layout refers to, so they
// never change. Text fields are trimmed and cut to their width; prices are numbers.
class PrintBatch : public report::ReportDataset {
public:
    enum Field { CODIGO, GTIN, DESCRICAO, UND, CATEGORIA, VALOR_VENDA, VALOR_ATACADO, QTDE, SELECIONADO,
                 VALOR_PROMOCAO, FieldCount };
    struct FieldDef {
        const char *name;
        QMetaType::Type type;
        int width;      // characters, text fields only
        bool currency;  // shown as a money amount
    };
    static const std::array<FieldDef, FieldCount> &fields();

    // One batch holds at most this many labels; a larger request is refused before building.
    static constexpr qint64 MaxLabels = 100000;
    static constexpr const char *UserName = "frxDados";

    PrintBatch() = default;

    // Empties the batch; the fields stay.
    void clear() { m_rows.clear(); }
    // Appends one label: the text fields trimmed and cut, the prices as numbers (null -> 0).
    // `values` is indexed by Field; fields the build does not fill stay null.
    void appendLabel(const std::array<QVariant, FieldCount> &values);

    // Rebuilds the batch from the ticked rows of the product list (see PrintBatch.cpp).
    void doLoadEtiquetasTemp(ProductList &products);

    // report::ReportDataset
    QString userName() const override { return QString::fromLatin1(UserName); }
    QStringList fieldNames() const override;
    int recordCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;
    bool isCurrency(const QString &field) const override;

    QVariant value(int row, Field field) const { return m_rows.at(row).at(field); }
    static int fieldIndex(const QString &name);  // case-insensitive, -1 when absent

    // Text with spaces and control characters removed at both ends.
    static QString trimmed(const QString &text);
    // The whole number a quantity's text stands for; throws with the parser's message
    // ("'2.5' não é um valor inteiro válido") when it is not one.
    static int toInteger(const QString &text);

private:
    QVector<std::array<QVariant, FieldCount>> m_rows;
};
