#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

// A column of a Firebird table as the system tables describe it.
struct FirebirdColumn {
    QString table;
    QString name;
    int type = 0;      // RDB$FIELD_TYPE: 14 CHAR, 37 VARCHAR, 261 BLOB, ...
    int subType = 0;   // for blobs: 1 text
    int charsetId = 0; // RDB$CHARACTER_SETS: 0 NONE, 1 OCTETS, 3 UNICODE_FSS, 4 UTF8, 53 WIN1252, ...
    int length = 0;    // characters for text (bytes when the set is NONE)

    bool isText() const { return type == 14 || type == 37; }
    bool isTextBlob() const { return type == 261 && subType == 1; }
};

// Reads column definitions from Firebird's system tables, e.g. to learn which text columns an
// old database keeps in CHARACTER SET NONE.
class FirebirdSchema
{
  public:
    // The columns of the named tables (upper case), in table and position order. Empty for a
    // PostgreSQL connection. Throws DbError.
    static QList<FirebirdColumn> columns(DbConnection &connection, const QStringList &tables);
};
