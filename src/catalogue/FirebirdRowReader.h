#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;

// Runs a product query straight through the Firebird client library, on the attachment the
// Qt driver opened, in a read-only transaction of its own. The driver converts every value of
// every row into a QVariant on the way; reading the client library's buffers directly makes a
// 100,000-row load about a fifth faster.
// Takes only queries whose values are texts and whose columns are texts or numbers; start()
// returns false for anything else (and for any failure before the first row), and the caller
// then runs the query through the driver, which reports errors in its usual words.
class FirebirdRowReader
{
  public:
    FirebirdRowReader();
    ~FirebirdRowReader();
    FirebirdRowReader(const FirebirdRowReader &) = delete;
    FirebirdRowReader &operator=(const FirebirdRowReader &) = delete;

    bool start(const QSqlDatabase &database, const QString &sql, const QVariantList &values);

    int indexOf(const QString &name) const;
    int size() const { return -1; }
    bool isRandomAccess() const { return false; }
    void seek(int) {}

    // Throws DbError when the database fails while fetching.
    bool next();
    QString text(int column) const;
    QVariant value(int column) const;

  private:
    struct State;
    std::unique_ptr<State> d;
};
