/*
 * Reads the rows of an executed query. The constructor chooses between two paths, and size(),
 * next(), text() and value() each branch on that choice. When a scrollable PostgreSQL query
 * exposes its PGresult, values are parsed straight from its text form. Otherwise they come through
 * QSqlQuery. m_pgRow starts at -1, so next() must be called before the first read.
 */
#include "catalogue/QueryRowReader.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>

namespace
{

// PostgreSQL type numbers (pg_type.oid) the product queries return.
constexpr Oid boolOid = 16;
constexpr Oid int8Oid = 20;
constexpr Oid int2Oid = 21;
constexpr Oid int4Oid = 23;
constexpr Oid float4Oid = 700;
constexpr Oid float8Oid = 701;
constexpr Oid numericOid = 1700;
constexpr Oid bpcharOid = 1042;

// Strips only trailing spaces: "AB  " becomes "AB", while leading spaces and tabs are kept.
QString rightTrimmed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

} // namespace

// The record is copied once, so indexOf() and isPaddedChar() use the columns known when the reader
// was built.
QueryRowReader::QueryRowReader(QSqlQuery &query) : m_query(query), m_record(query.record())
{
    const QSqlDriver *driver = query.driver();
    m_firebird = driver && driver->dbmsType() == QSqlDriver::Interbase;
    // Any other case, such as another driver, a forward-only query or no result, leaves m_pg null,
    // and every call then goes through QSqlQuery.
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL || query.isForwardOnly() || !query.result())
        return;
    // The PostgreSQL driver hands out its PGresult; in a scrollable query it holds every row.
    const QVariant handle = query.result()->handle();
    // The handle's contents are reinterpreted as a PGresult pointer only when its type name says
    // so.
    if (handle.isValid() && QByteArray(handle.typeName()).contains("pg_result")) {
        m_pg = *static_cast<const pg_result *const *>(handle.constData());
        m_pgRows = m_pg ? PQntuples(m_pg) : 0;
    }
}

int QueryRowReader::size() const
{
    // QSqlQuery::size() may return -1 when the driver cannot count the rows.
    return m_pg ? m_pgRows : m_query.size();
}

bool QueryRowReader::next()
{
    // Pre-increment from -1: with 3 rows the calls return true, true, true, then false.
    if (m_pg)
        return ++m_pgRow < m_pgRows;
    return m_query.next();
}

bool QueryRowReader::isPaddedChar(int column) const
{
    const int type = m_record.field(column).typeID();
    return m_firebird ? (type & ~1) == 452 /* SQL_TEXT, nullable bit cleared */ : type == int(bpcharOid);
}

QString QueryRowReader::text(int column) const
{
    // A column of -1, as indexOf() returns for an unknown name, reads as a null string.
    if (column < 0)
        return {};
    if (m_pg) {
        if (PQgetisnull(m_pg, m_pgRow, column))
            return {};
        const QString text =
            QString::fromUtf8(PQgetvalue(m_pg, m_pgRow, column), PQgetlength(m_pg, m_pgRow, column));
        // On this path the padding test uses the result's own column type, not m_record.
        return PQftype(m_pg, column) == bpcharOid ? rightTrimmed(text) : text;
    }
    const QVariant value = m_query.value(column);
    // Firebird returns text blobs as UTF-8 bytes.
    const QString text =
        value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    return isPaddedChar(column) ? rightTrimmed(text) : text;
}

QVariant QueryRowReader::value(int column) const
{
    if (column < 0)
        return {};
    if (!m_pg)
        return m_query.value(column);
    if (PQgetisnull(m_pg, m_pgRow, column))
        return {};
    const char *raw = PQgetvalue(m_pg, m_pgRow, column);
    switch (PQftype(m_pg, column)) {
    case int2Oid:
    case int4Oid:
        // PostgreSQL sends these in text form, so they are parsed from decimal; int2 and int4 both
        // become int.
        return int(std::strtol(raw, nullptr, 10));
    case int8Oid:
        return qlonglong(std::strtoll(raw, nullptr, 10));
    case float4Oid:
    case float8Oid:
    case numericOid: {
        // As the driver reads them by default: a double; from_chars ignores the C locale,
        // which may want a decimal comma.
        double number = 0;
        std::from_chars(raw, raw + std::strlen(raw), number);
        return number;
    }
    case boolOid:
        // The text form of a PostgreSQL boolean is "t" or "f".
        return raw[0] == 't';
    default:
        // Any other type is returned as its UTF-8 text, using the given length.
        return QString::fromUtf8(raw, PQgetlength(m_pg, m_pgRow, column));
    }
}
