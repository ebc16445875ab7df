#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// Column name and value pairs, in the order they are written.
using DbValues = QList<QPair<QString, QVariant>>;

// The one database connection of the program: six parameters, opened on demand.
// Hides the differences between the Firebird and PostgreSQL drivers that the rest of the
// program would otherwise have to know about. Every failure is thrown as DbError carrying the
// database's own message.
class DbConnection
{
  public:
    enum class Driver { Firebird, PostgreSQL };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    void setDriver(Driver driver);
    void setHostName(const QString &host); // empty with Firebird: the database file is opened locally
    void setPort(const QString &port);
    void setDatabase(const QString &database);
    void setUserName(const QString &user);
    void setPassword(const QString &password);

    Driver driver() const { return m_driver; }
    QString hostName() const { return m_host; }
    QString port() const { return m_port; }
    QString databaseName() const { return m_database; }
    QString userName() const { return m_user; }
    bool isFirebird() const { return m_driver == Driver::Firebird; }
    // Firebird without a host: the database file is opened by the engine inside this process.
    bool isEmbedded() const { return isFirebird() && m_host.isEmpty(); }

    void close();
    // Opens with the parameters as they stand; throws DbError when it cannot.
    void open();
    bool isOpen() const;
    // Counts the successful opens; caches of database facts compare it to know they are stale.
    int generation() const { return m_generation; }

    // The open connection, opening it first when needed (throws like open()).
    QSqlDatabase database();

    // A query prepared on the open connection (opened on demand); throws DbError.
    QSqlQuery prepare(const QString &sql, bool forwardOnly = true);
    // Runs one statement that takes no values and returns no rows (schema changes, which
    // PostgreSQL cannot prepare); throws DbError.
    void execDirect(const QString &sql);
    // Runs a prepared query with its bound values; throws DbError.
    static void exec(QSqlQuery &query);
    // Call after next() returned false: a fetch error (e.g. a string truncation that Firebird
    // reports only while fetching) becomes a DbError.
    static void checkFetch(const QSqlQuery &query);

    // INSERT of one row that returns the listed columns as the database stored them (keys
    // filled by a generator, trigger or identity column included). Table and column names are
    // the program's own identifiers, never user input.
    QSqlRecord insertReturning(const QString &table, const DbValues &values, const QStringList &returning);
    // UPDATE of the row whose keyColumn equals key, returning the listed columns afterwards.
    QSqlRecord updateReturning(const QString &table, const QString &keyColumn, const QVariant &key,
                               const DbValues &values, const QStringList &returning);
    // The listed columns of the row whose keyColumn equals key; an empty record when none.
    QSqlRecord selectRow(const QString &table, const QString &keyColumn, const QVariant &key,
                         const QStringList &columns);

    // Text of a value: Firebird returns text blobs as UTF-8 bytes.
    static QString textValue(const QVariant &value);
    // The database's message, without the trailing blanks and line breaks the drivers add.
    static QString errorText(const QSqlError &error);

  private:
    QString m_connectionName;
    Driver m_driver = Driver::Firebird;
    QString m_host = QStringLiteral("localhost");
    QString m_port = QStringLiteral("3050");
    QString m_database;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    int m_generation = 0;
};
