/*
 * Wraps one named Qt SQL connection whose parameters are set first and applied only on open; every
 * query goes through database(), which opens on demand. The INSERT, UPDATE and SELECT helpers
 * build their text from checked identifiers, bind all values as positional placeholders in the
 * order given, and read back the first row. Each driver failure, whether at open, execution or
 * fetch, becomes a DbError with the trimmed driver text.
 */
#include "common/db/DbConnection.h"

#include "common/SystemSettings.h"
#include "common/db/DbBusyCursor.h"
#include "common/db/DbError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>

namespace
{

// Identifiers come from the program itself; refuse anything else rather than splice it.
const QString &checkedIdentifier(const QString &name)
{
    // A name must start with a letter or underscore, followed by letters, digits, underscores or
    // dollar signs; e.g. RDB$FIELD passes, while "A B" or "1X" throws before any SQL is built.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(name));
    return name;
}

QString identifierList(const QStringList &names)
{
    QStringList checked;
    for (const QString &n : names)
        checked << checkedIdentifier(n);
    return checked.join(QStringLiteral(", "));
}

// Reads only the first row. With no row, checkFetch throws if the fetch failed; otherwise the
// result is an empty record.
QSqlRecord singleRow(QSqlQuery &query)
{
    if (query.next())
        return query.record();
    DbConnection::checkFetch(query);
    return {};
}

} // namespace

// The UUID suffix gives each instance its own entry in Qt's connection registry.
DbConnection::DbConnection()
    : m_connectionName(QStringLiteral("tagmira-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_password(SystemSettings::firebirdDefaultPassword())
{
}

DbConnection::~DbConnection()
{
    // The connection is closed before its name is removed from Qt's registry.
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void DbConnection::setDriver(Driver driver)
{
    m_driver = driver;
}
void DbConnection::setHostName(const QString &host)
{
    m_host = host;
}
void DbConnection::setPort(const QString &port)
{
    m_port = port;
}
void DbConnection::setDatabase(const QString &database)
{
    m_database = database;
}
void DbConnection::setUserName(const QString &user)
{
    m_user = user;
}
void DbConnection::setPassword(const QString &password)
{
    m_password = password;
}

void DbConnection::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
}

bool DbConnection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void DbConnection::open()
{
    // Every open starts from a closed connection, so parameters changed since the last open take
    // effect.
    close();
    DbBusyCursor busy;
    const QString driverName = isFirebird() ? QStringLiteral("QIBASE") : QStringLiteral("QPSQL");
    // A QSqlDatabase keeps the driver it was added with, so a driver switch needs the old entry
    // removed and a new one added.
    if (QSqlDatabase::contains(m_connectionName) &&
        QSqlDatabase::database(m_connectionName, false).driverName() != driverName)
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(driverName, m_connectionName);
    if (isFirebird()) {
        // Firebird listens on its standard port; an empty host opens the file in this process.
        db.setHostName(m_host);
        // -1 leaves the port to the driver when the file is local or no port is set; e.g. host
        // "srv" with port "3050" gives 3050.
        db.setPort(m_host.isEmpty() || m_port.isEmpty() ? -1 : m_port.toInt());
        db.setConnectOptions();
    } else {
        db.setHostName(m_host);
        db.setPort(m_port.isEmpty() ? -1 : m_port.toInt());
        // libpq would otherwise wait forever for a server that accepts and never answers.
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
    }
    db.setDatabaseName(m_database);
    db.setUserName(m_user);
    db.setPassword(m_password);
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    // Only a successful open advances the generation; a throw above leaves it unchanged.
    ++m_generation;
}

QSqlDatabase DbConnection::database()
{
    // An open connection is reused as it is; only a closed one is reopened.
    if (!isOpen())
        open();
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery DbConnection::prepare(const QString &sql, bool forwardOnly)
{
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    // A preparation error is thrown here, so callers only ever receive a prepared query.
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()));
    return query;
}

void DbConnection::execDirect(const QString &sql)
{
    QSqlQuery query(database());
    DbBusyCursor busy;
    if (!query.exec(sql))
        throw DbError(errorText(query.lastError()));
}

void DbConnection::exec(QSqlQuery &query)
{
    DbBusyCursor busy;
    if (!query.exec())
        throw DbError(errorText(query.lastError()));
}

void DbConnection::checkFetch(const QSqlQuery &query)
{
    // A false next() cannot by itself tell the end of data from an error; lastError tells them
    // apart.
    if (query.lastError().isValid())
        throw DbError(errorText(query.lastError()));
}

QSqlRecord DbConnection::insertReturning(const QString &table, const DbValues &values,
                                         const QStringList &returning)
{
    QStringList columns;
    QStringList marks;
    // Columns and placeholders are gathered in one pass, so the n-th mark matches the n-th value
    // bound below; e.g. two values give "(A, B) VALUES (?, ?)".
    for (const auto &[column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
    }
    QSqlQuery query = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                  .arg(checkedIdentifier(table), identifierList(columns),
                                       marks.join(QStringLiteral(", ")), identifierList(returning)));
    for (const auto &value : values)
        query.addBindValue(value.second);
    exec(query);
    return singleRow(query);
}

QSqlRecord DbConnection::updateReturning(const QString &table, const QString &keyColumn, const QVariant &key,
                                         const DbValues &values, const QStringList &returning)
{
    QStringList assignments;
    // The SET placeholders come first and the key placeholder last, so the key is bound after all
    // the values.
    for (const auto &value : values)
        assignments << checkedIdentifier(value.first) + QStringLiteral(" = ?");
    QSqlQuery query = prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? RETURNING %4")
                                  .arg(checkedIdentifier(table), assignments.join(QStringLiteral(", ")),
                                       checkedIdentifier(keyColumn), identifierList(returning)));
    for (const auto &value : values)
        query.addBindValue(value.second);
    query.addBindValue(key);
    exec(query);
    return singleRow(query);
}

QSqlRecord DbConnection::selectRow(const QString &table, const QString &keyColumn, const QVariant &key,
                                   const QStringList &columns)
{
    QSqlQuery query =
        prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(identifierList(columns), checkedIdentifier(table), checkedIdentifier(keyColumn)));
    // The key is the only bound value and fills the single placeholder in the WHERE clause.
    query.addBindValue(key);
    exec(query);
    return singleRow(query);
}

QString DbConnection::textValue(const QVariant &value)
{
    // Byte arrays are decoded as UTF-8; every other type uses QVariant's own string conversion.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString DbConnection::errorText(const QSqlError &error)
{
    return error.text().trimmed();
}
