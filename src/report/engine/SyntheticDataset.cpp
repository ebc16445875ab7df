/*
 * Makes up plausible record values from field names alone, computing each value from the row
 * number on request. kindOf sorts a field name into a kind by keyword, and value() derives that
 * kind's value from the row, so the same row and field always give the same value. Barcodes get a
 * computed EAN-13 check digit.
 */
#include "report/engine/SyntheticDataset.h"

#include <QDate>

namespace report
{

namespace
{

const QStringList &productNames()
{
    // Twelve names that repeat: row 12 shows the same name as row 0.
    static const QStringList names = {
        QStringLiteral("Açúcar cristal 1 kg"),         QStringLiteral("Café torrado e moído 500 g"),
        QStringLiteral("Arroz agulhinha tipo 1 5 kg"), QStringLiteral("Feijão carioca 1 kg"),
        QStringLiteral("Óleo de soja 900 ml"),         QStringLiteral("Leite integral UHT 1 L"),
        QStringLiteral("Macarrão espaguete 500 g"),    QStringLiteral("Sabão em pó 1,6 kg"),
        QStringLiteral("Biscoito recheado chocolate"), QStringLiteral("Refrigerante guaraná 2 L"),
        QStringLiteral("Farinha de trigo 1 kg"),       QStringLiteral("Detergente líquido maçã 500 ml")};
    return names;
}

// A plain case-sensitive substring test. kindOf uppercases the name first.
bool containsAny(const QString &name, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (name.contains(QLatin1String(w)))
            return true;
    return false;
}

} // namespace

SyntheticDataset::SyntheticDataset(QString userName, QStringList fieldNames, int count)
    : m_userName(std::move(userName)), m_fields(std::move(fieldNames)), m_count(qMax(0, count))
{
}

// The first group that matches wins, so order matters. "QTD_TOTAL" is a Price because TOTAL is
// tested before QTD, and "PRODUTO_ID" is a Description because that test comes before Code.
SyntheticDataset::FieldKind SyntheticDataset::kindOf(const QString &fieldName)
{
    const QString n = fieldName.toUpper();
    if (containsAny(n, {"GTIN", "EAN", "BARRA", "BARCODE", "BAR_CODE", "CODBAR", "COD_BAR"}))
        return FieldKind::Barcode;
    if (containsAny(n, {"VALOR", "PRECO", "PREÇO", "PRICE", "VLR", "VL_", "CUSTO", "TOTAL", "PROMOCAO"}))
        return FieldKind::Price;
    if (containsAny(n, {"QTD", "QUANT", "ESTOQUE", "SALDO"}))
        return FieldKind::Quantity;
    if (containsAny(n, {"DATA", "DT_", "VENC", "VALIDADE", "DATE"}))
        return FieldKind::Date;
    if (containsAny(n, {"DESCR", "NOME", "PRODUTO", "NAME", "TITULO", "FANT", "RAZAO"}))
        return FieldKind::Description;
    // UND must match the whole name, so a name merely containing those letters is not a Unit.
    if (n == QLatin1String("UND") || containsAny(n, {"UNID", "UNIT", "UND_"}))
        return FieldKind::Unit;
    if (containsAny(n, {"CATEG", "GRUPO", "SECAO", "MARCA"}))
        return FieldKind::Category;
    if (containsAny(n, {"CODIGO", "COD", "ID", "REF", "NUMERO", "SERIE"}))
        return FieldKind::Code;
    return FieldKind::Text;
}

int SyntheticDataset::ean13CheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    // Digits are weighted 1, 3, 1, 3, and so on. For "789000001000" the sum is 7+24+9+1 = 41,
    // giving a check digit of (10 - 1) % 10 = 9. A sum that is a multiple of 10 gives 0.
    for (int i = 0; i < 12 && i < twelveDigits.size(); ++i)
        sum += twelveDigits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QString SyntheticDataset::ean13(qint64 number)
{
    // Only the last nine digits of number are kept, zero-padded. Row 0 gives 1000, which becomes
    // "789000001000" and then "7890000010009".
    const QString twelve =
        QStringLiteral("789") + QString::number(number % 1000000000).rightJustified(9, QLatin1Char('0'));
    return twelve + QString::number(ean13CheckDigit(twelve));
}

QVariant SyntheticDataset::value(int row, const QString &field) const
{
    // Rows outside 0..count-1 give a null QVariant, which datasets use for an empty value.
    if (row < 0 || row >= m_count)
        return {};
    switch (kindOf(field)) {
    case FieldKind::Barcode:
        return ean13(qint64(row) * 7919 + 1000);
    case FieldKind::Price:
        // Row 2 gives 1.99 + (1466 % 99900) / 100 = 16.65.
        return 1.99 + double((qint64(row) * 733) % 99900) / 100.0;
    case FieldKind::Quantity:
        return qint64(1 + row % 48);
    case FieldKind::Date:
        return QDate(2026, 1, 1).addDays(row % 365);
    case FieldKind::Description:
        return productNames()[row % productNames().size()];
    case FieldKind::Unit:
        return QStringList{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("CX")}[row % 3];
    case FieldKind::Category:
        return QStringList{QStringLiteral("MERCEARIA"), QStringLiteral("BEBIDAS"),
                           QStringLiteral("LIMPEZA")}[row % 3];
    case FieldKind::Code:
        return QString::number(row + 1);
    case FieldKind::Text:
        break;
    }
    // Unclassified fields show the field name and the row counted from 1, so "OBS" on row 2 gives
    // "OBS 3".
    return QStringLiteral("%1 %2").arg(field).arg(row + 1);
}

bool SyntheticDataset::isCurrency(const QString &field) const
{
    return kindOf(field) == FieldKind::Price;
}

} // namespace report
