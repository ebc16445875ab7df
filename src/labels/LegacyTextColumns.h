#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;

// Text columns of ETIQUETA that an old Firebird database keeps in CHARACTER SET NONE, holding
// the Windows-1252 bytes of the companion system's non-Unicode client. The connection always
// speaks UTF-8, so such columns are read through a cast to WIN1252 (or their accents arrive as
// replacement characters) and written the same way, and NONE text blobs are converted here.
// For PostgreSQL and for tables without such columns nothing changes.
class LegacyTextColumns {
public:
    // Reads the column definitions from Firebird's system tables; empty for PostgreSQL.
    static LegacyTextColumns probe(DbConnection &connection);

    bool isEmpty() const { return m_columns.isEmpty(); }

    // The load statement with casts for the NONE columns, columns in their table order.
    QString selectStatement(const QString &orderBy) const;
    // The parameter marker for a value written to column: "?" or a cast of it.
    QString placeholder(const QString &column) const;
    // A NONE text blob holds and takes Windows-1252 bytes.
    QVariant fromDatabase(const QString &column, const QVariant &raw) const;
    QVariant toDatabase(const QString &column, const QVariant &value) const;

private:
    struct Column {
        bool blob = false;
        int length = 0;  // characters, for CHAR and VARCHAR
    };
    const Column *find(const QString &column) const;

    QStringList m_all;               // every column of the table, in order
    QHash<QString, Column> m_columns; // upper-case name -> NONE text column
};
