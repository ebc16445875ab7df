/*
 * Reads the column definitions of the given tables from Firebird's system tables with one prepared
 * query that has a placeholder per table name. Each result row becomes one FirebirdColumn.
 */
#include "common/db/FirebirdSchema.h"

#include "common/db/DbConnection.h"

#include <QSqlQuery>

QList<FirebirdColumn> FirebirdSchema::columns(DbConnection &connection, const QStringList &tables)
{
    QList<FirebirdColumn> result;
    // Runs no query for PostgreSQL or for an empty list.
    if (!connection.isFirebird() || tables.isEmpty())
        return result;
    QStringList marks;
    for (int i = 0; i < tables.size(); ++i)
        marks << QStringLiteral("?");
    // TRIM removes the padding of the system name columns; COALESCE falls back to the byte length
    // when no character length is stored.
    QSqlQuery query = connection.prepare(
        QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_SET_ID, 0), "
            "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME IN (%1) "
            "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION")
            .arg(marks.join(QStringLiteral(", "))));
    for (const QString &table : tables)
        query.addBindValue(table.toUpper());
    DbConnection::exec(query);
    while (query.next())
        result << FirebirdColumn{query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toInt(),    query.value(3).toInt(),
                                 query.value(4).toInt(),    query.value(5).toInt()};
    DbConnection::checkFetch(query);
    return result;
}
