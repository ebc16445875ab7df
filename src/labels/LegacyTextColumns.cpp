#include "labels/LegacyTextColumns.h"

#include "common/db/DbConnection.h"
#include "report/document/Windows1252.h"

#include <QSqlQuery>

namespace {

// RDB$FIELDS.RDB$FIELD_TYPE values of the text types.
constexpr int FbChar = 14;
constexpr int FbVarchar = 37;
constexpr int FbBlob = 261;
constexpr int BlobSubTypeText = 1;
constexpr int CharsetNone = 0;

}  // namespace

LegacyTextColumns LegacyTextColumns::probe(DbConnection &connection)
{
    LegacyTextColumns result;
    if (!connection.isFirebird())
        return result;
    QSqlQuery query = connection.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_SET_ID, "
        "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'ETIQUETA' ORDER BY RF.RDB$FIELD_POSITION"));
    DbConnection::exec(query);
    QHash<QString, Column> none;
    QStringList all;
    while (query.next()) {
        const QString name = query.value(0).toString();
        const int type = query.value(1).toInt();
        const bool noneCharset = !query.value(3).isNull() && query.value(3).toInt() == CharsetNone;
        all << name;
        if (noneCharset && (type == FbChar || type == FbVarchar))
            none.insert(name.toUpper(), Column{false, query.value(4).toInt()});
        else if (noneCharset && type == FbBlob && query.value(2).toInt() == BlobSubTypeText)
            none.insert(name.toUpper(), Column{true, 0});
    }
    DbConnection::checkFetch(query);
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
