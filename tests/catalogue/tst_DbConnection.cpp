// The database layer on the three companion databases: rows posted and read back whole (keys
// the database fills included), committed at once, text blobs and binary layouts intact, and
// failures thrown with the database's message.
#include "TestDatabases.h"
#include "common/db/DbConnection.h"
#include "common/db/DbError.h"

#include <QRandomGenerator>
#include <QtTest>

// The server test skips when its fixture host is unreachable. The other two tests use embedded
// Firebird files and need no server.
class TestDbConnection : public QObject
{
    Q_OBJECT
  private slots:
    void postedRowsComeBackWhole_data();
    void postedRowsComeBackWhole();
    void failuresCarryTheDatabaseMessage();
    void openOnDemandAfterClose();
};

// The rows differ in how ID is filled: given by the test, or left out for the database to assign.
// Either way, the first two inserts into the empty table must get 1 and 2.
void TestDbConnection::postedRowsComeBackWhole_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<bool>("explicitId");
    QTest::newRow("bexor: ID given by the program") << int(FixtureHost::Bexor) << true;
    QTest::newRow("quentix: ID from a generator") << int(FixtureHost::Quentix) << false;
    QTest::newRow("zimra: identity column") << int(FixtureHost::Zimra) << false;
}

void TestDbConnection::postedRowsComeBackWhole()
{
    QFETCH(int, host);
    QFETCH(bool, explicitId);
    const FixtureHost fixture = FixtureHost(host);
    if (!TestDatabases::unavailableReason(fixture).isEmpty())
        QSKIP(qPrintable(TestDatabases::unavailableReason(fixture)));
    const TestDbParams params = TestDatabases::createOnServer(fixture, TestDatabases::Content::Empty);
    DbConnection connection;
    params.applyTo(connection);

    // A 150 KiB layout of pseudo-random bytes from a fixed seed, so runs repeat exactly and any
    // byte value can occur, which exposes truncation or text conversion of the blob.
    QByteArray layout(150 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &byte : layout)
        byte = char(random.bounded(256));
    const QStringList columns = {"ID", "TITULO", "DESCRICAO", "LAYOUT"};
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        DbValues values;
        if (explicitId)
            values << qMakePair(QStringLiteral("ID"), QVariant(i + 1));
        // Non-ASCII letters and an em dash check that text round-trips in both a string column and
        // the DESCRICAO column.
        values << qMakePair(QStringLiteral("TITULO"), QVariant(QStringLiteral("Gôndola %1").arg(i)))
               << qMakePair(QStringLiteral("DESCRICAO"), QVariant(QStringLiteral("Etiqueta de preço — ação")))
               << qMakePair(QStringLiteral("LAYOUT"), QVariant(layout));
        const QSqlRecord row = connection.insertReturning(QStringLiteral("ETIQUETA"), values, columns);
        QCOMPARE(row.count(), 4);
        ids << row.value(QStringLiteral("ID")).toInt();
        QCOMPARE(row.value(QStringLiteral("TITULO")).toString(), QStringLiteral("Gôndola %1").arg(i));
        // DESCRICAO is read through textValue, which must turn the value returned for this column
        // into the original text.
        QCOMPARE(DbConnection::textValue(row.value(QStringLiteral("DESCRICAO"))),
                 QStringLiteral("Etiqueta de preço — ação"));
        QCOMPARE(row.value(QStringLiteral("LAYOUT")).toByteArray(), layout);
    }
    QCOMPARE(ids, (QList<int>{1, 2}));

    // Updates the second row and sets LAYOUT to a null QVariant, which must come back as NULL.
    const QSqlRecord updated = connection.updateReturning(
        QStringLiteral("ETIQUETA"), QStringLiteral("ID"), ids.last(),
        {qMakePair(QStringLiteral("TITULO"), QVariant(QStringLiteral("Novo título"))),
         qMakePair(QStringLiteral("LAYOUT"), QVariant())},
        columns);
    QCOMPARE(updated.value(QStringLiteral("TITULO")).toString(), QStringLiteral("Novo título"));
    QVERIFY(updated.value(QStringLiteral("LAYOUT")).isNull());

    // Committed as posted: another connection sees it at once.
    DbConnection other;
    params.applyTo(other);
    const QSqlRecord seen =
        other.selectRow(QStringLiteral("ETIQUETA"), QStringLiteral("ID"), ids.last(), columns);
    QCOMPARE(seen.value(QStringLiteral("TITULO")).toString(), QStringLiteral("Novo título"));
    // A key with no row gives an empty record, not an exception.
    QVERIFY(other.selectRow(QStringLiteral("ETIQUETA"), QStringLiteral("ID"), 99, columns).isEmpty());

    // Reinserting the first ID must throw. The check accepts a message containing either PRIMARY
    // or duplicate, since the three databases word the error differently.
    try {
        connection.insertReturning(QStringLiteral("ETIQUETA"),
                                   {qMakePair(QStringLiteral("ID"), QVariant(ids.first()))},
                                   {QStringLiteral("ID")});
        QFAIL("a duplicate key must fail");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QLatin1String("PRIMARY")) ||
                     e.message().contains(QLatin1String("duplicate")),
                 qPrintable(e.message()));
    }
}

void TestDbConnection::failuresCarryTheDatabaseMessage()
{
    QTemporaryDir dir;
    const TestDbParams params = TestDatabases::createEmbedded(
        dir.filePath(QStringLiteral("X.FDB")), FixtureHost::Bexor, TestDatabases::Content::Empty);
    DbConnection connection;
    params.applyTo(connection);
    // An unknown column already fails at prepare.
    QVERIFY_THROWS_EXCEPTION(DbError, connection.prepare(QStringLiteral("SELECT NOPE FROM ETIQUETA")));
    // Names are the program's own; anything else is refused before reaching the database.
    QVERIFY_THROWS_EXCEPTION(DbError, connection.selectRow(QStringLiteral("ETIQUETA; DROP TABLE ETIQUETA"),
                                                           QStringLiteral("ID"), 1, {QStringLiteral("ID")}));
    // A missing key on a valid table returns an empty record.
    QVERIFY(connection.selectRow(QStringLiteral("ETIQUETA"), QStringLiteral("ID"), 2, {QStringLiteral("ID")})
                .isEmpty());
    // A value too long for its column fails while fetching in Firebird: it is thrown as well.
    connection.execDirect(QStringLiteral("INSERT INTO ETIQUETA (ID, TITULO) VALUES (1, 'A')"));
    // The bound pattern is 100 characters long. The error only surfaces while fetching, so the
    // loop drains the rows and checkFetch must throw it.
    QSqlQuery query = connection.prepare(QStringLiteral("SELECT ID FROM ETIQUETA WHERE TITULO LIKE ?"));
    query.addBindValue(QString(100, QLatin1Char('x')));
    try {
        DbConnection::exec(query);
        while (query.next()) {
        }
        DbConnection::checkFetch(query);
        QFAIL("a pattern longer than the column should fail in Firebird");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QLatin1String("truncation")), qPrintable(e.message()));
    }
}

// The connection opens on first use and again on the next call after close. generation must rise
// by exactly one across that reopen.
void TestDbConnection::openOnDemandAfterClose()
{
    QTemporaryDir dir;
    const TestDbParams params = TestDatabases::createEmbedded(
        dir.filePath(QStringLiteral("Y.FDB")), FixtureHost::Bexor, TestDatabases::Content::Empty);
    DbConnection connection;
    params.applyTo(connection);
    // applyTo only sets parameters; nothing opens until the first statement runs.
    QVERIFY(!connection.isOpen());
    connection.execDirect(QStringLiteral("INSERT INTO GRUPO (COD_GRUPO, DESC_GRUPO) VALUES (1, 'A')"));
    QVERIFY(connection.isOpen());
    const int generation = connection.generation();
    connection.close();
    QVERIFY(!connection.isOpen());
    QCOMPARE(connection
                 .selectRow(QStringLiteral("GRUPO"), QStringLiteral("COD_GRUPO"), 1,
                            {QStringLiteral("DESC_GRUPO")})
                 .value(0)
                 .toString(),
             QStringLiteral("A"));
    QCOMPARE(connection.generation(), generation + 1);
}

QTEST_GUILESS_MAIN(TestDbConnection)
#include "tst_DbConnection.moc"
