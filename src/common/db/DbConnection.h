#pragma once

#include <QSqlDatabase>
#include <QString>

// The one database connection of the program: six parameters, opened on demand.
// Hides the differences between the Firebird and PostgreSQL drivers that the rest of the
// program would otherwise have to know about.
class DbConnection {
public:
    enum class Driver { Firebird, PostgreSQL };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    void setDriver(Driver driver);
    void setHostName(const QString &host);  // empty with Firebird: the database file is opened locally
    void setPort(const QString &port);
    void setDatabase(const QString &database);
    void setUserName(const QString &user);
    void setPassword(const QString &password);

    Driver driver() const { return m_driver; }
    QString hostName() const { return m_host; }
    QString port() const { return m_port; }
    QString databaseName() const { return m_database; }
    QString userName() const { return m_user; }

    void close();
    // Opens with the parameters as they stand; throws std::runtime_error carrying the
    // database's message when it cannot.
    void open();
    bool isOpen() const;

    // The open connection, opening it first when needed (throws like open()).
    QSqlDatabase database();

private:
    QString m_connectionName;
    Driver m_driver = Driver::Firebird;
    QString m_host = QStringLiteral("localhost");
    QString m_port = QStringLiteral("3050");
    QString m_database;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
};
