/*
 * Builds a map from the column references the product queries write to each column's character
 * set, length and CHAR flag, and turns a reference into the SQL expression used to select or
 * compare it. probe() reads the text columns of three tables through FirebirdSchema and keeps only
 * those listed in catalogueColumns. select() and compare() then look a reference up in that map,
 * and a reference not found is returned unchanged. compare() is built on select(), so a raw-byte
 * column is first read as WIN1252 and then converted to UTF8.
 */
#include "catalogue/HostTextColumns.h"

#include "common/db/FirebirdSchema.h"

namespace
{

constexpr int charsetNone = 0;
constexpr int charsetOctets = 1;
constexpr int charsetUnicodeFss = 3;
constexpr int charsetUtf8 = 4;

// Where each reference of the queries lives.
struct ColumnPlace {
    const char *reference;
    const char *table;
    const char *column;
};

// The unaliased reference "DESC_PROD" is found only when a query writes it exactly that way.
constexpr ColumnPlace catalogueColumns[] = {
    {"P.COD_PROD", "PRODUTO", "COD_PROD"},
    {"P.EAN13", "PRODUTO", "EAN13"},
    {"DESC_PROD", "PRODUTO", "DESC_PROD"},
    {"P.UND_VENDA", "PRODUTO", "UND_VENDA"},
    {"G.DESC_GRUPO", "GRUPO", "DESC_GRUPO"},
    {"ME.TIPO_MOVIMENTACAO", "MOVIMENTO_ESTOQUE", "TIPO_MOVIMENTACAO"},
    {"ME.N_DOCUMENTO", "MOVIMENTO_ESTOQUE", "N_DOCUMENTO"},
};

bool holdsRawBytes(int charsetId)
{
    return charsetId == charsetNone || charsetId == charsetOctets;
}

bool isUnicode(int charsetId)
{
    return charsetId == charsetUtf8 || charsetId == charsetUnicodeFss;
}

} // namespace

HostTextColumns HostTextColumns::probe(DbConnection &connection)
{
    HostTextColumns columns;
    QHash<QString, Column> found;
    const QStringList tables = {QStringLiteral("PRODUTO"), QStringLiteral("GRUPO"),
                                QStringLiteral("MOVIMENTO_ESTOQUE")};
    for (const FirebirdColumn &c : FirebirdSchema::columns(connection, tables))
        if (c.isText())
            found.insert(c.table + QLatin1Char('.') + c.name, Column{c.charsetId, c.length, c.type == 14});
    // A column the database lacks is never set, so select() and compare() leave its reference as
    // written.
    for (const ColumnPlace &place : catalogueColumns) {
        const QString key = QLatin1String(place.table) + QLatin1Char('.') + QLatin1String(place.column);
        if (found.contains(key))
            columns.setColumn(QLatin1String(place.reference), found.value(key));
    }
    return columns;
}

QString HostTextColumns::select(const QString &reference) const
{
    const auto it = m_columns.constFind(reference);
    // For example, a NONE VARCHAR of length 60 selected as DESC_PROD becomes "CAST(DESC_PROD AS
    // VARCHAR(60) CHARACTER SET WIN1252)".
    if (it == m_columns.cend() || !holdsRawBytes(it->charsetId))
        return reference;
    // A CHAR column stays CHAR, so that its padding is recognised and dropped when read.
    return QStringLiteral("CAST(%1 AS %2(%3) CHARACTER SET WIN1252)")
        .arg(reference, it->fixedWidth ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
        .arg(it->length);
}

QString HostTextColumns::compare(const QString &reference) const
{
    const auto it = m_columns.constFind(reference);
    // For the same NONE column, compare gives "CAST(CAST(DESC_PROD AS VARCHAR(60) CHARACTER SET
    // WIN1252) AS VARCHAR(60) CHARACTER SET UTF8)". A single-byte column that is neither raw nor
    // Unicode gets only the outer cast, because select() returns its reference unchanged.
    if (it == m_columns.cend() || isUnicode(it->charsetId))
        return reference;
    return QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8)")
        .arg(select(reference))
        .arg(it->length);
}
