#pragma once

#include <QHash>
#include <QString>

class DbConnection;

// How the product queries must read and compare the text columns of a Firebird catalogue so
// that the text survives the connection (which always speaks UTF-8):
// - a column in CHARACTER SET NONE holds the bytes of an old Windows-1252 client: it is read
//   through a cast to WIN1252, or accents would arrive as replacement characters;
// - a column in a single-byte character set cannot take a UTF-8 search text that has
//   characters outside that set: comparisons are made in UTF-8.
// Columns in UTF-8, and every column of a PostgreSQL database, are used as they are.
class HostTextColumns
{
  public:
    struct Column {
        int charsetId = 4;       // RDB$CHARACTER_SETS: 0 NONE, 1 OCTETS, 3 UNICODE_FSS, 4 UTF8
        int length = 0;          // characters (bytes for NONE)
        bool fixedWidth = false; // CHAR: padded with blanks
    };

    // Reads the character sets of the catalogue's text columns from Firebird's system tables.
    // Returns the plain form for PostgreSQL. Throws DbError when the database cannot be read.
    static HostTextColumns probe(DbConnection &connection);

    // Sets what is known of one column; reference is the name as the queries write it
    // ("P.COD_PROD", "DESC_PROD").
    void setColumn(const QString &reference, Column column) { m_columns.insert(reference, column); }

    // Expression that selects the column as text the connection delivers intact.
    QString select(const QString &reference) const;
    // Expression to compare the column with a UTF-8 search value.
    QString compare(const QString &reference) const;

  private:
    QHash<QString, Column> m_columns;
};
