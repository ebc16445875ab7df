/*
 * Keeps the ETIQUETA rows in memory as a list model and writes each post and delete straight to
 * the table. open() reads the rows through the LegacyTextColumns conversions and readValue before
 * it resets the model. setValue changes the current row in place, while m_changed records the
 * assigned columns and m_original holds the copy taken before editing. post() turns these into an
 * INSERT or UPDATE, cancel() restores or drops the row, and settle() chooses between the two
 * before any move, append or refresh.
 */
#include "labels/LabelStore.h"

#include "common/db/DbConnection.h"
#include "common/db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString IdColumn = QStringLiteral("ID");
const QString LayoutColumn = QStringLiteral("layout");

// Every failure in this file goes through here as a DbError, so callers catch a single type.
[[noreturn]] void fail(const QString &message)
{
    throw DbError(message);
}

}  // namespace

LabelStore::LabelStore(DbConnection &connection, QObject *parent)
    : QAbstractListModel(parent), m_connection(connection)
{
}

LabelStore::~LabelStore() = default;

void LabelStore::doCarregaEtiquetas()
{
    // The list is closed before m_legacy is replaced, so no rows read under the old conversions
    // remain once the new ones apply.
    close();
    // Old Firebird databases keep accented text in NONE columns: those are read through casts.
    m_legacy = LegacyTextColumns::probe(m_connection);
    // With no NONE columns the plain SELECT * runs; otherwise the same rows are read with casts,
    // still ordered by TITULO.
    open(m_legacy.isEmpty() ? QString::fromLatin1(LoadStatement) : m_legacy.selectStatement(QStringLiteral("TITULO")));
}

int LabelStore::doProximoId()
{
    // The query lives only for this call; its destructor frees it on every path.
    QSqlQuery query = m_connection.prepare(QString::fromLatin1(NextIdStatement));
    DbConnection::exec(query);
    // When no row comes back, checkFetch can raise the database's own error before the generic
    // message is thrown.
    if (!query.next()) {
        DbConnection::checkFetch(query);
        fail(QStringLiteral("A consulta do próximo ID não devolveu linha."));
    }
    return query.value(0).toInt();
}

void LabelStore::open(const QString &statement)
{
    // Reopening replaces everything; a pending change is dropped, not posted.
    close();
    QSqlQuery query = m_connection.prepare(statement);
    DbConnection::exec(query);

    // Column names come from the result, so the model follows whatever columns the table has.
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);

    QVector<Row> rows;
    while (query.next()) {
        Row row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = m_legacy.fromDatabase(columns[i], query.value(i));
        rows.append(row);
    }
    // A fetch error is raised here, before the model is reset, so m_rows never holds a partial
    // result.
    DbConnection::checkFetch(query);

    beginResetModel();
    m_statement = statement;
    m_columns = columns;
    for (Row &row : rows)
        for (int i = 0; i < row.size(); ++i)
            row[i] = readValue(i, row[i]);
    m_rows = rows;
    m_open = true;
    // A non-empty result always starts on its first row; -1 marks an empty list.
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    // This is emitted after endResetModel, so listeners that read the current row see the new
    // rows.
    emit currentRowChanged(m_current);
    notifyDataChange();
}

void LabelStore::close()
{
    // Closing a closed list emits no signals.
    if (!m_open)
        return;
    beginResetModel();
    m_rows.clear();
    m_columns.clear();
    m_current = -1;
    m_open = false;
    m_changed.clear();
    m_original.clear();
    endResetModel();
    // Browse is restored after the reset; setState emits stateChanged only when the state actually
    // changes.
    setState(State::Browse);
    emit currentRowChanged(-1);
    notifyDataChange();
}

// Values as the rest of the program expects them: text columns as text (Firebird hands
// text blobs over as bytes), the layout blob as bytes, exactly as stored.
QVariant LabelStore::readValue(int column, const QVariant &raw) const
{
    if (raw.isNull())
        return raw;
    // The name match ignores case, so a layout or LAYOUT column keeps its bytes instead of being
    // decoded as text.
    const bool isLayout = m_columns.value(column).compare(LayoutColumn, Qt::CaseInsensitive) == 0;
    if (isLayout)
        return raw.toByteArray();
    if (raw.typeId() == QMetaType::QByteArray)
        return DbConnection::textValue(raw);
    return raw;
}

int LabelStore::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int LabelStore::keyColumn() const
{
    const int key = fieldIndex(IdColumn);
    if (key < 0)
        fail(QStringLiteral("A tabela ETIQUETA não tem a coluna ID."));
    return key;
}

void LabelStore::requireOpen() const
{
    if (!m_open)
        fail(QStringLiteral("A lista de etiquetas está fechada."));
}

void LabelStore::requireRow() const
{
    requireOpen();
    if (m_current < 0)
        fail(QStringLiteral("A lista de etiquetas não tem registros."));
}

QVariant LabelStore::value(const QString &field) const
{
    // With no current row, a null value is returned without checking the field name; with a row,
    // an unknown name throws.
    if (m_current < 0)
        return {};
    const int column = fieldIndex(field);
    if (column < 0)
        fail(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    return m_rows[m_current][column];
}

void LabelStore::setValue(const QString &field, const QVariant &value)
{
    requireOpen();
    // Fields can change only inside a pending change begun by edit() or append().
    if (m_state == State::Browse)
        fail(QStringLiteral("A etiqueta não está em edição nem em inclusão."));
    const int column = fieldIndex(field);
    if (column < 0)
        fail(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    // Assigned values pass through readValue, so a text column given bytes is stored as text, just
    // like a loaded one.
    m_rows[m_current][column] = readValue(column, value);
    // This marks the column for post(); assigning a value equal to the old one still counts as a
    // change.
    m_changed.insert(column);
    const QModelIndex changed = index(m_current);
    emit dataChanged(changed, changed);
    notifyDataChange();
}

bool LabelStore::hasLayout() const
{
    // A table without a layout column reports no layout instead of making value() throw.
    if (m_current < 0 || fieldIndex(LayoutColumn) < 0)
        return false;
    return !value(LayoutColumn).isNull();
}

void LabelStore::setCurrentRow(int row)
{
    requireOpen();
    if (m_rows.isEmpty())
        return;
    // Out-of-range targets are clamped: with 3 rows, 10 becomes 2 and -1 becomes 0.
    row = qBound(0, row, recordCount() - 1);
    if (row == m_current)
        return;
    // This is read before settle(), which either posts the new row or removes it; only removal
    // shortens the list.
    const bool droppedInsert = m_state == State::Insert && !isModified();
    settle();
    // A dropped new row was the last one; the target index still holds below it.
    if (droppedInsert)
        row = qMin(row, recordCount() - 1);
    moveTo(row);
}

void LabelStore::moveTo(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
    notifyDataChange();
}

void LabelStore::settle()
{
    if (m_state == State::Browse)
        return;
    // Whether any field was assigned, not whether values differ, decides between storing and
    // dropping.
    if (isModified())
        post();
    else
        cancel();
}

void LabelStore::append()
{
    requireOpen();
    settle();
    // The new row goes at index recordCount(), after every loaded row, whatever its title.
    const int row = recordCount();
    beginInsertRows(QModelIndex(), row, row);
    Row fresh(m_columns.size());
    for (int i = 0; i < fresh.size(); ++i)
        fresh[i] = QVariant();
    m_rows.append(fresh);
    endInsertRows();
    // An insert has no original row; m_changed starts empty, so an untouched new row is dropped by
    // settle().
    m_original.clear();
    m_changed.clear();
    setState(State::Insert);
    // Resetting m_current first keeps moveTo() from skipping, so currentRowChanged is emitted for
    // the new row.
    m_current = -1;
    moveTo(row);
}

void LabelStore::edit()
{
    requireOpen();
    if (m_state != State::Browse)
        return;
    if (m_rows.isEmpty()) {  // nothing to edit: start a new row instead, as data sets do
        append();
        return;
    }
    // This copy lets cancel() restore the row, and lets updateRow and remove find it by the ID it
    // had before editing.
    m_original = m_rows[m_current];
    m_changed.clear();
    setState(State::Edit);
    notifyDataChange();
}

void LabelStore::post()
{
    requireOpen();
    // In Browse there is nothing to write, so no signal is sent.
    if (m_state == State::Insert)
        insertRow();
    else if (m_state == State::Edit)
        updateRow();
    else
        return;
    m_changed.clear();
    m_original.clear();
    setState(State::Browse);
    const QModelIndex changed = index(m_current);
    emit dataChanged(changed, changed);
    notifyDataChange();
}

void LabelStore::insertRow()
{
    // This throws before any SQL is built when the result has no ID column.
    const int key = keyColumn();
    const Row &row = m_rows[m_current];
    QStringList names;
    QStringList markers;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        // A null ID is left out so that the database fills it (generator, identity).
        const bool wanted = i == key ? !row[i].isNull() : m_changed.contains(i);
        if (!wanted)
            continue;
        names << m_columns[i];
        markers << m_legacy.placeholder(m_columns[i]);
        values << m_legacy.toDatabase(m_columns[i], row[i]);
    }
    const int title = fieldIndex(QStringLiteral("TITULO"));
    if (names.isEmpty() && title >= 0) {  // nothing typed: the title starts empty rather than null
        names << m_columns[title];
        markers << m_legacy.placeholder(m_columns[title]);
        values << QString();
    }
    // Example: a new row with only TITULO assigned and a null ID gives INSERT INTO ETIQUETA
    // (TITULO) VALUES (?) RETURNING ID, with a cast marker for a legacy column.
    QSqlQuery query = m_connection.prepare(QStringLiteral("INSERT INTO ETIQUETA (%1) VALUES (%2) RETURNING %3")
                                               .arg(names.join(QStringLiteral(", ")),
                                                    markers.join(QStringLiteral(", ")), m_columns[key]));
    for (const QVariant &value : values)
        query.addBindValue(value);
    DbConnection::exec(query);
    if (!query.next()) {
        DbConnection::checkFetch(query);
        fail(QStringLiteral("A inclusão da etiqueta não devolveu o ID gravado."));
    }
    // The database-filled ID replaces the null one, so later updates and deletes of this row can
    // find it.
    m_rows[m_current][key] = query.value(0);
}

void LabelStore::updateRow()
{
    // An edit with no assignment sends no statement at all.
    if (m_changed.isEmpty())
        return;
    const int key = keyColumn();
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_changed.contains(i))
            continue;
        assignments << m_columns[i] + QStringLiteral(" = ") + m_legacy.placeholder(m_columns[i]);
        values << m_legacy.toDatabase(m_columns[i], m_rows[m_current][i]);
    }
    QSqlQuery query = m_connection.prepare(QStringLiteral("UPDATE ETIQUETA SET %1 WHERE %2 = ?")
                                               .arg(assignments.join(QStringLiteral(", ")), m_columns[key]));
    for (const QVariant &value : values)
        query.addBindValue(value);
    // The WHERE value is the ID from before the edit, so the row is found even when its ID field
    // was itself changed.
    query.addBindValue(m_original.value(key));
    DbConnection::exec(query);
}

void LabelStore::cancel()
{
    if (m_state == State::Browse)
        return;
    if (m_state == State::Insert) {
        const int row = m_current;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        // Example: with 3 loaded rows and a new one at index 3, the removal makes index 2, the
        // last loaded row, current.
        m_current = m_rows.isEmpty() ? -1 : qMin(row, recordCount() - 1);
        emit currentRowChanged(m_current);
    } else {
        // In Edit, the whole row goes back to the copy taken by edit().
        m_rows[m_current] = m_original;
        const QModelIndex changed = index(m_current);
        emit dataChanged(changed, changed);
    }
    m_original.clear();
    m_changed.clear();
    setState(State::Browse);
    notifyDataChange();
}

void LabelStore::remove()
{
    requireRow();
    // A new row exists only in memory, so dropping it needs no DELETE.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    const int key = keyColumn();
    // While editing, the row in memory may carry a changed ID; the stored ID is in m_original.
    const QVariant id = m_state == State::Edit ? m_original.value(key) : m_rows[m_current][key];
    QSqlQuery query = m_connection.prepare(QStringLiteral("DELETE FROM ETIQUETA WHERE %1 = ?").arg(m_columns[key]));
    query.addBindValue(id);
    DbConnection::exec(query);

    // The row leaves memory only after the DELETE has run; if it throws, the list is unchanged.
    const int row = m_current;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    m_original.clear();
    m_changed.clear();
    setState(State::Browse);
    // Example: deleting row 2 of 3 leaves 2 rows and makes row 1 current.
    m_current = m_rows.isEmpty() ? -1 : qMin(row, recordCount() - 1);
    emit currentRowChanged(m_current);
    notifyDataChange();
}

void LabelStore::refresh()
{
    requireOpen();
    settle();
    const int key = fieldIndex(IdColumn);
    // The ID is taken before reopening, because open() makes the first row current again.
    const QVariant currentId = key >= 0 && m_current >= 0 ? m_rows[m_current][key] : QVariant();
    open(m_statement);
    // Without a remembered ID, or when that ID is no longer in the table, the first row stays
    // current.
    if (currentId.isNull() || key < 0)
        return;
    for (int row = 0; row < recordCount(); ++row)
        if (m_rows[row][key] == currentId) {
            moveTo(row);
            break;
        }
}

void LabelStore::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void LabelStore::notifyDataChange()
{
    emit dataChange();
    emit commandsEnabledChanged(commandsEnabled());
}

int LabelStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

QVariant LabelStore::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= recordCount())
        return {};
    const Row &row = m_rows[index.row()];
    // Columns are looked up by name on each call; a column the table lacks gives null.
    auto column = [&](const char *name) {
        const int i = fieldIndex(QString::fromLatin1(name));
        return i < 0 ? QVariant() : row[i];
    };
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        // The display and title roles share TITULO, so plain views show the title.
        return column("TITULO").toString();
    case DescriptionRole:
        return column("DESCRICAO").toString();
    case HasLayoutRole:
        return !column("layout").isNull();
    default:
        return {};
    }
}

QHash<int, QByteArray> LabelStore::roleNames() const
{
    return {{TitleRole, "titulo"}, {DescriptionRole, "descricao"}, {HasLayoutRole, "hasLayout"}};
}
