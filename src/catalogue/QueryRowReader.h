#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

class QSqlQuery;
struct pg_result;

// Reads the rows of an executed query into the product list as fast as the driver allows.
// With PostgreSQL and a query that is not forward-only the whole result is already in the
// client library; its values are read straight from it instead of through one QVariant per
// value, which halves the time of a 100,000-row load. Other drivers go through QSqlQuery.
// Text comes back without the padding of CHAR columns and with text blobs decoded.
class QueryRowReader
{
  public:
    explicit QueryRowReader(QSqlQuery &query);

    // Column of that name (any letter case), or -1.
    int indexOf(const QString &name) const { return m_record.indexOf(name); }
    // Number of rows when the driver knows it, else -1.
    int size() const;

    bool next();
    // With a whole result at hand (PostgreSQL), rows can be read in any order and by several
    // readers at once, each positioned with seek().
    bool isRandomAccess() const { return m_pg != nullptr; }
    void seek(int row) { m_pgRow = row; }

    QString text(int column) const;
    QVariant value(int column) const;

  private:
    bool isPaddedChar(int column) const;

    QSqlQuery &m_query;
    QSqlRecord m_record;
    const pg_result *m_pg = nullptr;
    int m_pgRow = -1;
    int m_pgRows = 0;
    bool m_firebird = false;
};
