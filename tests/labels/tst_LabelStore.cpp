// The label store against real Firebird (Bexor, Quentix) and PostgreSQL (Zimra) databases:
// loading, next ID, the record buffer transitions and the command enabling rule.
#include "labels/EtiquetaFixture.h"
#include "labels/LabelStore.h"
#include "common/db/DbError.h"
#include "report/document/Windows1252.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A null QVariant typed as QByteArray; setting it on "layout" writes NULL to the column, as
// checked after the edit test's post.
const QVariant NoLayout = QVariant(QMetaType(QMetaType::QByteArray));

// Collects each row's TitleRole in store order, which is the loaded title order plus any appended
// rows at the end.
QStringList titles(const LabelStore &store)
{
    QStringList list;
    for (int row = 0; row < store.recordCount(); ++row)
        list << store.index(row).data(LabelStore::TitleRole).toString();
    return list;
}

}  // namespace

class TestLabelStore : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { EtiquetaFixture::releaseAll(); }
    // Each test paired with addHostRows runs once per fixture host row, so the same steps are
    // checked against every database; the tests without a _data function use a single fixed host.
    void loadsInTitleOrderWithColumnsInEitherCase_data() { addHostRows(); }
    void loadsInTitleOrderWithColumnsInEitherCase();
    void nextId_data() { addHostRows(); }
    void nextId();
    void insertPostsAndReadsTheKeyBack_data() { addHostRows(); }
    void insertPostsAndReadsTheKeyBack();
    void editPostsAnUpdateByIdOnly_data() { addHostRows(); }
    void editPostsAnUpdateByIdOnly();
    void cancelDropsThePendingChange_data() { addHostRows(); }
    void cancelDropsThePendingChange();
    void movingSettlesThePendingChange_data() { addHostRows(); }
    void movingSettlesThePendingChange();
    void deleteRemovesTheRowAndMovesToTheNext_data() { addHostRows(); }
    void deleteRemovesTheRowAndMovesToTheNext();
    void reloadDropsAPendingChangeAndRefreshKeepsTheRow_data() { addHostRows(); }
    void reloadDropsAPendingChangeAndRefreshKeepsTheRow();
    void refusedPostKeepsTheBufferState();
    void legacyNoneColumnsKeepWindows1252Text();
    void commandsFollowTheCurrentRowsLayout_data() { addHostRows(); }
    void commandsFollowTheCurrentRowsLayout();
};

void TestLabelStore::loadsInTitleOrderWithColumnsInEitherCase()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    // Inserted in an order different from title order so the load's sorting is visible.
    EtiquetaFixture::insert(*db, 1, QStringLiteral("GÔNDOLA"), QStringLiteral("Etiqueta de prateleira"),
                            QByteArray("<x/>"));
    EtiquetaFixture::insert(*db, 2, QStringLiteral("A4 3X7"), QStringLiteral("Folha\r\nA4"));
    EtiquetaFixture::insert(*db, 3, QStringLiteral("PREÇO"), QString());

    LabelStore store(*db);
    QSignalSpy changes(&store, &LabelStore::dataChange);
    store.doCarregaEtiquetas();
    // Sorted by title: "A4 3X7" comes before "GÔNDOLA", which comes before "PREÇO", so the key
    // order 2, 1, 3 is not kept.
    QCOMPARE(titles(store), QStringList({"A4 3X7", "GÔNDOLA", "PREÇO"}));
    QCOMPARE(store.currentRow(), 0);
    QCOMPARE(store.state(), DataSet::State::Browse);
    QVERIFY(changes.count() >= 1);

    // Whatever case the database reports the columns in, every spelling finds them.
    for (const QString &name : {"ID", "id", "Titulo", "titulo", "DESCRICAO", "descricao", "LAYOUT", "layout"})
        QVERIFY2(store.fieldIndex(name) >= 0, qPrintable(name));
    // Row 0 after the load is "A4 3X7", which was inserted with id 2.
    QCOMPARE(store.value("id").toInt(), 2);
    QCOMPARE(store.value("TITULO").toString(), QStringLiteral("A4 3X7"));
    QCOMPARE(store.value("descricao").toString(), QStringLiteral("Folha\r\nA4"));  // text, not bytes
    // Id 2 was inserted without a layout argument, so its LAYOUT is null.
    QVERIFY(store.isNull("layout"));
    // Row 1 is "GÔNDOLA", the only row given a layout.
    store.setCurrentRow(1);
    QCOMPARE(store.layout(), QByteArray("<x/>"));
}

void TestLabelStore::nextId()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    LabelStore store(*db);
    // An empty table yields 1.
    QCOMPARE(store.doProximoId(), 1);
    for (int id : {1, 2, 7})
        EtiquetaFixture::insert(*db, id, QStringLiteral("T%1").arg(id), QString());
    // The next id is the highest stored id plus one: 7 + 1 = 8, even though 3 to 6 are free.
    QCOMPARE(store.doProximoId(), 8);  // gaps are never reused
}

void TestLabelStore::insertPostsAndReadsTheKeyBack()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    EtiquetaFixture::insert(*db, 5, QStringLiteral("ZEBRA"), QString());
    EtiquetaFixture::insert(*db, 6, QStringLiteral("BALANÇA"), QString());
    LabelStore store(*db);
    store.doCarregaEtiquetas();

    store.append();
    QCOMPARE(store.state(), DataSet::State::Insert);
    QCOMPARE(store.recordCount(), 3);
    QCOMPARE(store.currentRow(), 2);  // a new row goes to the end of the list
    // A 200 KiB blob, large enough to check that the whole layout goes through the store byte for
    // byte.
    const QByteArray blob = EtiquetaFixture::binaryBlob(200 * 1024);
    store.setValue("TITULO", QStringLiteral("AÇOUGUE"));
    store.setValue("DESCRICAO", QStringLiteral("Cortes\r\ncom acento: é à ü"));
    store.setValue("layout", blob);
    // Beside Bexor the program gives the key itself; the other hosts' databases fill it.
    if (host == FixtureHost::Bexor)
        store.setValue("ID", store.doProximoId());
    store.post();

    QCOMPARE(store.state(), DataSet::State::Browse);
    const int id = store.value("ID").toInt();
    QVERIFY(id > 0);
    if (host == FixtureHost::Bexor)
        QCOMPARE(id, 7);
    QCOMPARE(store.currentRow(), 2);  // stays at the end until the next load
    QCOMPARE(titles(store).last(), QStringLiteral("AÇOUGUE"));
    QCOMPARE(EtiquetaFixture::stored(*db, id, "TITULO").toString(), QStringLiteral("AÇOUGUE"));
    QCOMPARE(DbConnection::textValue(EtiquetaFixture::stored(*db, id, "DESCRICAO")),
             QStringLiteral("Cortes\r\ncom acento: é à ü"));
    QCOMPARE(EtiquetaFixture::stored(*db, id, "LAYOUT").toByteArray(), blob);  // byte-exact

    // A fresh load sorts the new row first ("AÇOUGUE" before "BALANÇA") and makes it current, so
    // its layout is read back from the database.
    store.doCarregaEtiquetas();
    QCOMPARE(titles(store), QStringList({"AÇOUGUE", "BALANÇA", "ZEBRA"}));
    QCOMPARE(store.layout(), blob);
}

void TestLabelStore::editPostsAnUpdateByIdOnly()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    // Equal titles: only the key tells the rows apart.
    EtiquetaFixture::insert(*db, 10, QStringLiteral("IGUAL"), QStringLiteral("um"), QByteArray("L10"));
    EtiquetaFixture::insert(*db, 11, QStringLiteral("IGUAL"), QStringLiteral("dois"), QByteArray("L11"));
    LabelStore store(*db);
    store.doCarregaEtiquetas();
    const int otherId = store.value("ID").toInt();
    store.setCurrentRow(1);
    const int id = store.value("ID").toInt();
    // The ids are 10 and 11 in whichever order the equal titles loaded, so their sum proves that
    // two distinct rows were picked.
    QCOMPARE(id + otherId, 21);

    store.edit();
    QCOMPARE(store.state(), DataSet::State::Edit);
    store.edit();  // a second edit changes nothing
    store.setValue("DESCRICAO", QStringLiteral("alterada"));
    store.setValue("layout", NoLayout);
    // Before post the database still holds the old description; setValue only changes the buffer.
    QCOMPARE(EtiquetaFixture::stored(*db, id, "DESCRICAO").isNull(), false);
    QVERIFY(DbConnection::textValue(EtiquetaFixture::stored(*db, id, "DESCRICAO")) != "alterada");  // pending
    store.post();
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(DbConnection::textValue(EtiquetaFixture::stored(*db, id, "DESCRICAO")), QStringLiteral("alterada"));
    // The NoLayout value reaches the database as NULL.
    QVERIFY(EtiquetaFixture::stored(*db, id, "LAYOUT").isNull());
    // The other row with the same title keeps its layout, so the update matched by key alone.
    QCOMPARE(EtiquetaFixture::stored(*db, otherId, "LAYOUT").toByteArray(),
             QByteArray(otherId == 10 ? "L10" : "L11"));
    QVERIFY(!store.hasLayout());
}

void TestLabelStore::cancelDropsThePendingChange()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    EtiquetaFixture::insert(*db, 1, QStringLiteral("A"), QStringLiteral("original"));
    EtiquetaFixture::insert(*db, 2, QStringLiteral("B"), QString());
    LabelStore store(*db);
    store.doCarregaEtiquetas();

    store.edit();
    store.setValue("DESCRICAO", QStringLiteral("mudou"));
    QCOMPARE(store.value("DESCRICAO").toString(), QStringLiteral("mudou"));
    // Cancel restores the buffer from the loaded values; the database was never written.
    store.cancel();
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(store.value("DESCRICAO").toString(), QStringLiteral("original"));
    QCOMPARE(DbConnection::textValue(EtiquetaFixture::stored(*db, 1, "DESCRICAO")), QStringLiteral("original"));

    store.setCurrentRow(1);
    // Appending from row 1 and then cancelling removes the new row and returns to row 1, leaving
    // the table at two records.
    store.append();
    store.setValue("TITULO", QStringLiteral("NOVA"));
    store.cancel();
    QCOMPARE(store.recordCount(), 2);
    QCOMPARE(store.currentRow(), 1);
    QCOMPARE(EtiquetaFixture::count(*db), 2);
}

void TestLabelStore::movingSettlesThePendingChange()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    EtiquetaFixture::insert(*db, 1, QStringLiteral("A"), QStringLiteral("a"));
    EtiquetaFixture::insert(*db, 2, QStringLiteral("B"), QStringLiteral("b"));
    EtiquetaFixture::insert(*db, 3, QStringLiteral("C"), QStringLiteral("c"));
    LabelStore store(*db);
    store.doCarregaEtiquetas();

    // A changed row is stored when the current row moves.
    store.edit();
    store.setValue("DESCRICAO", QStringLiteral("gravada ao mover"));
    store.setCurrentRow(2);
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(DbConnection::textValue(EtiquetaFixture::stored(*db, 1, "DESCRICAO")),
             QStringLiteral("gravada ao mover"));

    // An edit with nothing changed is dropped.
    store.edit();
    store.setCurrentRow(0);
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(store.currentRow(), 0);

    // A new row with nothing typed disappears when another row is chosen...
    store.append();
    store.setCurrentRow(1);
    QCOMPARE(store.recordCount(), 3);
    QCOMPARE(store.currentRow(), 1);
    QCOMPARE(EtiquetaFixture::count(*db), 3);

    // ...and a typed one is stored, also when another append comes first.
    store.append();
    store.setValue("TITULO", QStringLiteral("D"));
    if (host == FixtureHost::Bexor)
        store.setValue("ID", store.doProximoId());
    store.append();
    QCOMPARE(EtiquetaFixture::count(*db), 4);
    QCOMPARE(store.recordCount(), 5);
    QCOMPARE(store.state(), DataSet::State::Insert);
    // Cancelling the second append drops only that unsaved row.
    store.cancel();
    QCOMPARE(store.recordCount(), 4);
}

void TestLabelStore::deleteRemovesTheRowAndMovesToTheNext()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    for (int id : {1, 2, 3})
        EtiquetaFixture::insert(*db, id, QStringLiteral("T%1").arg(id), QString());
    LabelStore store(*db);
    store.doCarregaEtiquetas();

    store.setCurrentRow(1);
    store.edit();
    store.setValue("TITULO", QStringLiteral("NUNCA GRAVADO"));
    // Deleting id 2 in Edit state discards the pending title, and the next row, T3, moves into
    // index 1.
    store.remove();  // drops the pending change of the deleted row
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(titles(store), QStringList({"T1", "T3"}));
    QCOMPARE(store.currentRow(), 1);  // the row that followed
    // A removed row reads back as an invalid QVariant.
    QCOMPARE(EtiquetaFixture::stored(*db, 2, "TITULO"), QVariant());

    store.remove();  // the last row: the new last row becomes current
    QCOMPARE(titles(store), QStringList({"T1"}));
    QCOMPARE(store.currentRow(), 0);

    // An appended row removed in Insert state only leaves memory, so the database keeps its single
    // row.
    store.append();
    store.setValue("TITULO", QStringLiteral("SÓ NA MEMÓRIA"));
    store.remove();  // in insert state only the new row goes
    QCOMPARE(titles(store), QStringList({"T1"}));
    QCOMPARE(EtiquetaFixture::count(*db), 1);

    store.remove();
    QCOMPARE(store.recordCount(), 0);
    // With no rows left the current row becomes -1.
    QCOMPARE(store.currentRow(), -1);
    QCOMPARE(EtiquetaFixture::count(*db), 0);
}

void TestLabelStore::reloadDropsAPendingChangeAndRefreshKeepsTheRow()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    EtiquetaFixture::insert(*db, 1, QStringLiteral("B"), QString());
    EtiquetaFixture::insert(*db, 2, QStringLiteral("D"), QString());
    LabelStore store(*db);
    store.doCarregaEtiquetas();

    store.edit();
    store.setValue("TITULO", QStringLiteral("PERDIDO"));
    // Reloading while in Edit discards the pending title without posting it.
    store.doCarregaEtiquetas();
    QCOMPARE(store.state(), DataSet::State::Browse);
    QCOMPARE(EtiquetaFixture::stored(*db, 1, "TITULO").toString(), QStringLiteral("B"));

    store.setCurrentRow(1);  // "D"
    // A row written outside the store sorts first, shifting "D" from index 1 to 2.
    EtiquetaFixture::insert(*db, 3, QStringLiteral("A"), QString());  // written by someone else
    store.refresh();
    QCOMPARE(titles(store), QStringList({"A", "B", "D"}));
    // Refresh re-reads the table and keeps the same record current, "D", even though its index
    // changed.
    QCOMPARE(store.value("TITULO").toString(), QStringLiteral("D"));
}

void TestLabelStore::refusedPostKeepsTheBufferState()
{
    // Bexor is used because there the program supplies the key itself, so a duplicate id can be
    // forced.
    ETIQUETA_CONNECTION(db, FixtureHost::Bexor);
    EtiquetaFixture::insert(*db, 1, QStringLiteral("A"), QString());
    LabelStore store(*db);
    store.doCarregaEtiquetas();
    store.append();
    store.setValue("ID", 1);  // the key is taken
    store.setValue("TITULO", QStringLiteral("DUPLICADA"));
    // Post throws DbError on the duplicate key and the buffer stays in Insert with the typed
    // values, so the same row can be corrected and posted again.
    QVERIFY_THROWS_EXCEPTION(DbError, store.post());
    QCOMPARE(store.state(), DataSet::State::Insert);
    QCOMPARE(store.value("TITULO").toString(), QStringLiteral("DUPLICADA"));
    // With a free key the retried post succeeds and the table holds two rows.
    store.setValue("ID", 2);
    store.post();
    QCOMPARE(EtiquetaFixture::count(*db), 2);
}

// An old Bexor database: TITULO and DESCRICAO in CHARACTER SET NONE holding the Windows-1252
// bytes its non-Unicode client wrote. Accents must survive both ways.
void TestLabelStore::legacyNoneColumnsKeepWindows1252Text()
{
    ETIQUETA_CONNECTION(db, FixtureHost::BexorLegacy);
    using report::Windows1252;
    // The title is cast to WIN1252 by the server, while the description is bound as bytes already
    // encoded to Windows-1252, covering both ways such a column gets filled.
    EtiquetaFixture::exec(*db,
                          QStringLiteral("INSERT INTO ETIQUETA (ID, TITULO, DESCRICAO) VALUES "
                                         "(1, CAST(? AS VARCHAR(60) CHARACTER SET WIN1252), ?)"),
                          {QStringLiteral("GÔNDOLA"), Windows1252::encode(QStringLiteral("Preço à vista"))});
    LabelStore store(*db);
    store.doCarregaEtiquetas();
    QCOMPARE(store.value("TITULO").toString(), QStringLiteral("GÔNDOLA"));
    QCOMPARE(store.value("DESCRICAO").toString(), QStringLiteral("Preço à vista"));

    // Reads a column cast to a binary blob so the raw stored bytes come back without any character
    // set conversion.
    auto storedBytes = [&](int id, const char *column) {
        return EtiquetaFixture::stored(*db, id, QStringLiteral("CAST(%1 AS BLOB SUB_TYPE BINARY)").arg(column))
            .toByteArray();
    };
    store.edit();
    store.setValue("TITULO", QStringLiteral("AÇOUGUE"));
    store.setValue("DESCRICAO", QStringLiteral("Cortes e promoções"));
    store.post();
    // The edited text must be stored as Windows-1252 bytes, matching what the old client wrote.
    QCOMPARE(storedBytes(1, "TITULO"), Windows1252::encode(QStringLiteral("AÇOUGUE")));
    QCOMPARE(storedBytes(1, "DESCRICAO"), Windows1252::encode(QStringLiteral("Cortes e promoções")));

    store.append();
    // Legacy Bexor also needs the key from the program; here doProximoId gives 1 + 1 = 2.
    store.setValue("ID", store.doProximoId());
    store.setValue("TITULO", QStringLiteral("PÃO FRANCÊS"));
    store.post();
    QCOMPARE(storedBytes(2, "TITULO"), Windows1252::encode(QStringLiteral("PÃO FRANCÊS")));
    store.refresh();
    QCOMPARE(store.value("TITULO").toString(), QStringLiteral("PÃO FRANCÊS"));
}

void TestLabelStore::commandsFollowTheCurrentRowsLayout()
{
    QFETCH(FixtureHost, host);
    ETIQUETA_CONNECTION(db, host);
    LabelStore store(*db);
    QSignalSpy enabled(&store, &LabelStore::commandsEnabledChanged);
    store.doCarregaEtiquetas();  // empty table
    // With no rows there is no layout, so the commands are off.
    QCOMPARE(enabled.last().at(0).toBool(), false);

    EtiquetaFixture::insert(*db, 1, QStringLiteral("A COM LAYOUT"), QString(), QByteArray("<TfrxReport/>"));
    EtiquetaFixture::insert(*db, 2, QStringLiteral("B SEM LAYOUT"), QString());
    EtiquetaFixture::insert(*db, 3, QStringLiteral("C VAZIO"), QString(), QByteArray(""));
    store.doCarregaEtiquetas();
    // After the load row 0 is "A COM LAYOUT", which has a layout, so the commands turn on.
    QCOMPARE(enabled.last().at(0).toBool(), true);
    store.setCurrentRow(1);
    QCOMPARE(enabled.last().at(0).toBool(), false);
    store.setCurrentRow(0);
    QCOMPARE(enabled.last().at(0).toBool(), true);
    // An empty blob is a stored value (not null): the commands stay on and the engine judges it.
    store.setCurrentRow(2);
    QCOMPARE(enabled.last().at(0).toBool(), true);

    // A field change counts as a data change too.
    store.setCurrentRow(1);
    store.edit();
    // Setting a layout while editing the null-layout row turns the commands on before any post,
    // and cancelling restores the null value and turns them off again.
    store.setValue("layout", QByteArray("<TfrxReport/>"));
    QCOMPARE(enabled.last().at(0).toBool(), true);
    store.cancel();
    QCOMPARE(enabled.last().at(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TestLabelStore)
#include "tst_LabelStore.moc"
