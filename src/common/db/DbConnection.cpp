#include "common/db/DbConnection.h"

#include <QSqlError>
#include <QUuid>
#include <stdexcept>

DbConnection::DbConnection()
    : m_connectionName(QStringLiteral("tagmira-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DbConnection::~DbConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void DbConnection::setDriver(Driver driver) { m_driver = driver; }
void DbConnection::setHostName(const QString &host) { m_host = host; }
void DbConnection::setPort(const QString &port) { m_port = port; }
void DbConnection::setDatabase(const QString &database) { m_database = database; }
void DbConnection::setUserName(const QString &user) { m_user = user; }
void DbConnection::setPassword(const QString &password) { m_password = password; }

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
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void DbConnection::open()
{
    close();
    const QString driverName = m_driver == Driver::Firebird ? QStringLiteral("QIBASE") : QStringLiteral("QPSQL");
    if (QSqlDatabase::contains(m_connectionName)
        && QSqlDatabase::database(m_connectionName, false).driverName() != driverName)
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(driverName, m_connectionName);
    db.setHostName(m_host);
    db.setPort(m_port.isEmpty() ? -1 : m_port.toInt());
    db.setDatabaseName(m_database);
    db.setUserName(m_user);
    db.setPassword(m_password);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().trimmed().toStdString());
}

QSqlDatabase DbConnection::database()
{
    if (!isOpen())
        open();
    return QSqlDatabase::database(m_connectionName, false);
}
