#pragma once

#include "TestDatabases.h"
#include "common/db/DbConnection.h"

#include <QByteArray>
#include <map>
#include <QTest>
#include <memory>

// One fresh database per companion system for a whole test program (created on first use),
// with ETIQUETA emptied before each use. Rows are written straight to the table, as another
// program would, so that the label store's own reading is what the tests check.
class EtiquetaFixture {
public:
    // The connection to a database of that host, ETIQUETA empty; null with a skip reason
    // when the server is not configured.
    static DbConnection *connection(FixtureHost host, QString *skipReason,
                                    TestDatabases::Content content = TestDatabases::Content::Empty)
    {
        *skipReason = TestDatabases::unavailableReason(host);
        if (!skipReason->isEmpty())
            return nullptr;
        auto &slot = instances()[int(host) * 2 + int(content)];
        if (!slot) {
            slot = std::make_unique<DbConnection>();
            TestDatabases::createOnServer(host, content).applyTo(*slot);
        }
        exec(*slot, QStringLiteral("DELETE FROM ETIQUETA"));
        // Keys the database fills start far above the ones the tests write themselves.
        if (host == FixtureHost::Quentix)
            exec(*slot, QStringLiteral("SET GENERATOR GEN_ETIQUETA_ID TO 1000"));
        else if (host == FixtureHost::Zimra)
            exec(*slot, QStringLiteral("SELECT setval(pg_get_serial_sequence('etiqueta', 'id'), 1000)"));
        return slot.get();
    }

    static void exec(DbConnection &connection, const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = connection.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        DbConnection::exec(query);
    }

    // A row with the given key; a null layout stands for a label never designed.
    static void insert(DbConnection &connection, int id, const QString &title, const QString &description,
                       const QVariant &layout = QVariant(QMetaType(QMetaType::QByteArray)))
    {
        exec(connection, QStringLiteral("INSERT INTO ETIQUETA (ID, TITULO, DESCRICAO, LAYOUT) VALUES (?, ?, ?, ?)"),
             {id, title, description, layout});
    }

    // The stored value of one column of the row with that key (null when there is no such row).
    static QVariant stored(DbConnection &connection, int id, const QString &column)
    {
        QSqlQuery query = connection.prepare(QStringLiteral("SELECT %1 FROM ETIQUETA WHERE ID = ?").arg(column));
        query.addBindValue(id);
        DbConnection::exec(query);
        return query.next() ? query.value(0) : QVariant();
    }

    static int count(DbConnection &connection)
    {
        QSqlQuery query = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM ETIQUETA"));
        DbConnection::exec(query);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Bytes 0..255 repeated: any text or character-set conversion on the way would show.
    static QByteArray binaryBlob(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 256) & 0xFF);
        return bytes;
    }

    // Closes every database; call from cleanupTestCase, while the application still exists.
    static void releaseAll() { instances().clear(); }

private:
    static std::map<int, std::unique_ptr<DbConnection>> &instances()
    {
        static std::map<int, std::unique_ptr<DbConnection>> map;
        return map;
    }
};

// Adds the three companion systems as rows of a data-driven test.
inline void addHostRows()
{
    QTest::addColumn<FixtureHost>("host");
    QTest::newRow("bexor-firebird") << FixtureHost::Bexor;
    QTest::newRow("quentix-firebird") << FixtureHost::Quentix;
    QTest::newRow("zimra-postgresql") << FixtureHost::Zimra;
}

#define ETIQUETA_CONNECTION(var, host)                                                                           \
    QString skipReason_;                                                                                         \
    DbConnection *var = EtiquetaFixture::connection(host, &skipReason_);                                         \
    if (!var)                                                                                                    \
        QSKIP(qPrintable(skipReason_));
