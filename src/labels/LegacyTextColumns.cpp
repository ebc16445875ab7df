/*
 * Finds, on Firebird only, the ETIQUETA text columns kept in character set NONE. For CHAR and
 * VARCHAR columns it puts WIN1252 casts into the SQL, and it converts NONE text blobs in code.
 */
#include "labels/LegacyTextColumns.h"

#include "common/db/DbConnection.h"
#include "common/db/FirebirdSchema.h"
#include "report/document/Windows1252.h"


namespace {
constexpr int CharsetNone = 0;
}  // namespace

LegacyTextColumns LegacyTextColumns::probe(DbConnection &connection)
{
    LegacyTextColumns result;
    if (!connection.isFirebird())
        return result;
    QHash<QString, Column> none;
    QStringList all;
    for (const FirebirdColumn &c : FirebirdSchema::columns(connection, {QStringLiteral("ETIQUETA")})) {
        all << c.name;
        // A charset id of 0 is taken as NONE; columns with any other charset are left to the
        // connection.
        if (c.charsetId != CharsetNone)
            continue;
        if (c.isText())
            none.insert(c.name.toUpper(), Column{false, c.length});
        else if (c.isTextBlob())
            none.insert(c.name.toUpper(), Column{true, 0});
    }
    // The column order and map are kept only when some NONE column exists, so isEmpty() tells the
    // loader whether to use selectStatement.
    if (!none.isEmpty()) {
        result.m_all = all;
        result.m_columns = none;
    }
    return result;
}

const LegacyTextColumns::Column *LegacyTextColumns::find(const QString &column) const
{
    const auto it = m_columns.constFind(column.toUpper());
    return it == m_columns.constEnd() ? nullptr : &it.value();
}

QString LegacyTextColumns::selectStatement(const QString &orderBy) const
{
    QStringList list;
    for (const QString &name : m_all) {
        const Column *column = find(name);
        if (column && !column->blob)
            list << QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET WIN1252) AS %1").arg(name).arg(column->length);
        else
            list << name;
    }
    return QStringLiteral("SELECT %1 FROM ETIQUETA ORDER BY %2").arg(list.join(QStringLiteral(", ")), orderBy);
}

QString LegacyTextColumns::placeholder(const QString &column) const
{
    const Column *c = find(column);
    if (!c || c->blob)
        return QStringLiteral("?");
    return QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET WIN1252)").arg(c->length);
}

QVariant LegacyTextColumns::fromDatabase(const QString &column, const QVariant &raw) const
{
    const Column *c = find(column);
    // CHAR and VARCHAR columns are converted by the SQL casts, so only blobs are decoded here.
    if (!c || !c->blob || raw.isNull())
        return raw;
    return report::Windows1252::decode(raw.toByteArray());
}

QVariant LegacyTextColumns::toDatabase(const QString &column, const QVariant &value) const
{
    const Column *c = find(column);
    if (!c || !c->blob || value.isNull())
        return value;
    return report::Windows1252::encode(value.toString());
}
