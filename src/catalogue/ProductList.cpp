/*
 * A table model over a vector of product rows, loaded from a query reader and browsed with a
 * current-record cursor and a one-row edit buffer. load() fills m_loaded from a QueryRowReader or
 * FirebirdRowReader, and publish() swaps it in under a model reset. edit() copies the current row
 * into m_buffer, setValue() writes into that buffer, and post() copies it back. Every cursor move
 * posts first, and while editing, data() shows the buffer for the current row.
 * disableControls/enableControls count nested batches during which per-row signals are held back.
 */
#include "catalogue/ProductList.h"

#include "catalogue/FirebirdRowReader.h"
#include "catalogue/QueryRowReader.h"
#include "common/db/DbConnection.h"
#include "common/db/DbError.h"

#include <QLocale>
#include <QSqlQuery>
#include <QThreadPool>
#include <array>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace
{

const std::array<QString, ProductList::FieldCount> &names()
{
    // The order must follow the Field enum: names()[f] is both the query column looked up for
    // field f and its fallback header text.
    static const std::array<QString, ProductList::FieldCount> list = {
        QStringLiteral("SELECIONADO"),   QStringLiteral("QTDE"),        QStringLiteral("CODIGO"),
        QStringLiteral("GTIN"),          QStringLiteral("DESCRICAO"),   QStringLiteral("UND"),
        QStringLiteral("CATEGORIA"),     QStringLiteral("VALOR_VENDA"), QStringLiteral("VALOR_ATACADO"),
        QStringLiteral("VALOR_PROMOCAO")};
    return list;
}

const QLocale &brazil()
{
    // Prices and quantities are shown with the Brazilian decimal comma and thousands dot.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// A number as the grid shows it in a cell that has no display format: no trailing zeros.
QString plainNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text values are shown exactly as stored, so "0012" stays "0012". A double such as 2.50 shows
    // as "2,5", because 'g' with 15 digits drops trailing zeros.
    if (!ok || value.typeId() == QMetaType::QString)
        return value.toString();
    return brazil().toString(number, 'g', 15);
}

} // namespace

ProductList::ProductList(QObject *parent) : QAbstractTableModel(parent) {}

QString ProductList::fieldName(Field field)
{
    return names().at(field);
}

int ProductList::fieldIndex(const QString &name)
{
    // Case-insensitive linear search over the ten names; returns -1 for an unknown name.
    for (int i = 0; i < FieldCount; ++i)
        if (names().at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ProductList::isWritable(Field field)
{
    // Only these four fields accept setValue and setData; the others come only from the query.
    return field == Selecionado || field == Qtde || field == Descricao || field == ValorVenda;
}

template <class Reader> void ProductList::load(Reader &reader)
{
    // Column of the query for each field, found by name; -1 when the query lacks it.
    std::array<int, FieldCount> column;
    // Column positions are looked up once per load rather than once per row.
    for (int f = 0; f < FieldCount; ++f)
        column[f] = reader.indexOf(names().at(f));

    auto read = [&column](const Reader &from, Row &row) {
        row.codigo = from.text(column[Codigo]);
        row.gtin = from.text(column[Gtin]);
        row.descricao = from.text(column[Descricao]);
        row.und = from.text(column[Und]);
        row.categoria = from.text(column[Categoria]);
        row.valorVenda = from.value(column[ValorVenda]);
        row.valorAtacado = from.value(column[ValorAtacado]);
        row.valorPromocao = from.value(column[ValorPromocao]);
        row.qtde = from.value(column[Qtde]);
        // The tick is stored as an int; an invalid value converts to 0.
        row.selecionado = from.value(column[Selecionado]).toInt();
    };
    std::vector<Row> rows;
    bool readInParallel = false;
    // Only a copyable reader that reports random access is read by two threads, each on its own
    // copy with its own seek position. FirebirdRowReader is non-copyable, so for it this branch is
    // not compiled and its rows are read with next().
    if constexpr (std::is_copy_constructible_v<Reader>) {
        if (reader.isRandomAccess()) {
            // The whole result is in memory: two threads convert a half each.
            rows.resize(size_t(reader.size()));
            auto readRange = [&](Reader from, size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    from.seek(int(i));
                    read(from, rows[i]);
                }
            };
            // With 100,001 rows, half is 50,000: the other thread fills slots 50,000 to 100,000
            // and this one fills 0 to 49,999. The slots are disjoint and pre-sized, so no locking
            // is involved.
            const size_t half = rows.size() / 2;
            std::thread other(readRange, reader, half, rows.size());
            readRange(reader, 0, half);
            other.join();
            readInParallel = true;
        }
    }
    if (!readInParallel) {
        // m_rowsCapacity holds the largest size close() has seen, so a reload of similar size does
        // not regrow the vector step by step.
        rows.reserve(m_rowsCapacity);
        while (reader.next()) {
            rows.emplace_back();
            read(reader, rows.back());
        }
    }
    // Rows go to m_loaded, not m_rows; the view sees them only in publish(), after open(QSqlQuery)
    // has checked the fetch.
    m_loaded = std::move(rows);
}

void ProductList::publish()
{
    beginResetModel();
    m_rows = std::move(m_loaded);
    // The cursor goes to the first row, or -1 with eof set when the result is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    endResetModel();
    setState(State::Browse);
    // Emitted after the reset so the grid focuses the new current row.
    emit currentRecordChanged(m_current);
}

void ProductList::open(QSqlQuery &query)
{
    close();
    QueryRowReader reader(query);
    load(reader);
    // A fetch error throws here, before publish, so the list stays closed after the close() above.
    DbConnection::checkFetch(query);
    publish();
}

void ProductList::open(FirebirdRowReader &reader)
{
    close();
    load(reader);
    publish();
}

void ProductList::close()
{
    // A list that is already closed and empty emits no reset.
    if (m_state == State::Inactive && m_rows.empty())
        return;
    beginResetModel();
    // Freeing 100,000 rows takes a while; a pool thread does it while the next query runs.
    m_rowsCapacity = std::max(m_rowsCapacity, m_rows.size());
    // Lists of 1,000 rows or fewer are freed here. Larger ones are moved into a pool task that
    // frees them.
    if (m_rows.size() > 1000)
        QThreadPool::globalInstance()->start([old = std::move(m_rows)]() mutable { old.clear(); });
    // Assigning after the possible move puts m_rows in a known empty state.
    m_rows = {};
    m_current = -1;
    m_eof = true;
    endResetModel();
    setState(State::Inactive);
}

void ProductList::setState(State state)
{
    // stateChanged fires only on a real change of state.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void ProductList::first()
{
    // On an empty list, moveTo(-1) still posts a pending edit, and eof becomes true.
    moveTo(m_rows.empty() ? -1 : 0);
    m_eof = m_rows.empty();
}

void ProductList::next()
{
    // Past the last row, next() does not move; it posts and sets eof, so a loop of the form "while
    // (!eof) … next()" ends with the last record current.
    if (m_current + 1 < int(m_rows.size())) {
        moveTo(m_current + 1);
    } else {
        post();
        m_eof = true;
    }
}

void ProductList::setCurrentRecord(int row)
{
    // Out-of-range rows, including -1, are ignored and do not post.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    moveTo(row);
    m_eof = false;
}

void ProductList::moveTo(int row)
{
    // post() runs before the same-row check, so re-selecting the current row still commits its
    // edit.
    post();
    if (row == m_current)
        return;
    m_current = row;
    // No signal while controls are disabled; enableControls emits the final position once.
    if (!m_disabled)
        emit currentRecordChanged(row);
}

void ProductList::edit()
{
    // Only from Browse with a current record. A second edit() while already editing keeps the
    // buffer, so unposted changes survive.
    if (m_state != State::Browse || m_current < 0)
        return;
    m_buffer = m_rows[m_current];
    setState(State::Edit);
}

void ProductList::post()
{
    if (m_state != State::Edit)
        return;
    // An open cell editor still holds what the user typed; it goes into the buffer first.
    if (m_flush)
        m_flush();
    // Checked again because the flush re-enters the list through setData and setValue, which can
    // already have posted or moved the cursor.
    if (m_state != State::Edit)
        return;
    m_rows[m_current] = m_buffer;
    setState(State::Browse);
    notifyRowChanged(m_current);
}

void ProductList::cancel()
{
    if (m_state != State::Edit)
        return;
    // Leaving Edit is enough to drop the buffer: visibleRow reads m_rows again and the row is
    // repainted.
    setState(State::Browse);
    notifyRowChanged(m_current);
}

const ProductList::Row &ProductList::visibleRow(int row) const
{
    // While editing, the current row is read from the buffer, so views and value() see unposted
    // changes.
    return m_state == State::Edit && row == m_current ? m_buffer : m_rows[row];
}

QVariant ProductList::value(Field field) const
{
    if (m_current < 0)
        return {};
    return fieldOf(visibleRow(m_current), field);
}

QVariant ProductList::value(const QString &name) const
{
    const int field = fieldIndex(name);
    return field < 0 ? QVariant() : value(Field(field));
}

QVariant ProductList::value(int row, Field field) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return fieldOf(visibleRow(row), field);
}

void ProductList::setValue(Field field, const QVariant &value)
{
    if (!isWritable(field))
        throw std::logic_error("o campo " + fieldName(field).toStdString() + " não pode ser alterado");
    if (m_current < 0)
        throw std::logic_error("a lista de produtos não tem registro atual");
    // setValue starts editing itself; the change stays in the buffer until post() or a cursor
    // move.
    edit();
    setFieldOf(m_buffer, field, value);
    if (!m_disabled)
        emit dataChanged(index(m_current, field), index(m_current, field));
}

void ProductList::setValue(const QString &name, const QVariant &value)
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw std::logic_error("campo desconhecido: " + name.toStdString());
    setValue(Field(field), value);
}

QVariant ProductList::fieldOf(const Row &row, Field field)
{
    switch (field) {
    case Selecionado:
        return row.selecionado;
    case Qtde:
        return row.qtde;
    case Codigo:
        return row.codigo;
    case Gtin:
        return row.gtin;
    case Descricao:
        return row.descricao;
    case Und:
        return row.und;
    case Categoria:
        return row.categoria;
    case ValorVenda:
        return row.valorVenda;
    case ValorAtacado:
        return row.valorAtacado;
    case ValorPromocao:
        return row.valorPromocao;
    case FieldCount:
        break;
    }
    // FieldCount, or any out-of-range field, yields an invalid QVariant.
    return {};
}

void ProductList::setFieldOf(Row &row, Field field, const QVariant &value)
{
    switch (field) {
    case Selecionado:
        row.selecionado = value.toInt();
        break;
    case Qtde:
        row.qtde = value;
        break;
    case Descricao:
        row.descricao = value.toString();
        break;
    case ValorVenda:
        row.valorVenda = value;
        break;
    // Read-only fields fall through silently; setValue rejects them before reaching this function.
    default:
        break;
    }
}

void ProductList::disableControls()
{
    ++m_disabled;
}

void ProductList::enableControls()
{
    // An enable with nothing disabled is ignored, and only the outermost enable, bringing the
    // count back to 0, emits.
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, FieldCount - 1));
    emit currentRecordChanged(m_current);
}

void ProductList::notifyRowChanged(int row)
{
    if (!m_disabled && row >= 0)
        emit dataChanged(index(row, 0), index(row, FieldCount - 1));
}

int ProductList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProductList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FieldCount;
}

QVariant ProductList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Field field = Field(index.column());
    const Row &row = visibleRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (field) {
        case Selecionado:
            // The tick cell has no text; the delegate draws its box from CheckStateRole.
            return {};
        case Qtde:
            return plainNumber(row.qtde);
        case ValorVenda:
        case ValorAtacado:
        case ValorPromocao: {
            const QVariant price = fieldOf(row, field);
            // A null price shows empty; otherwise it shows two decimals, for example 1234.5 as
            // "1.234,50".
            return price.isNull() ? QString() : brazil().toString(price.toDouble(), 'f', 2);
        }
        default:
            return fieldOf(row, field);
        }
    case Qt::EditRole:
        // Editors get the raw value, so a CalcEdit receives the number rather than the formatted
        // text.
        return fieldOf(row, field);
    case Qt::CheckStateRole:
        if (field == Selecionado)
            return row.selecionado == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        switch (field) {
        case Selecionado:
        case ValorVenda:
        case ValorAtacado:
        case ValorPromocao:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qtde:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

bool ProductList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isWritable(Field(index.column())))
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    // Moving to another row first posts any pending edit on the old one.
    if (index.row() != m_current)
        setCurrentRecord(index.row());
    // From here setData reports success; the value stays in the buffer until the list posts.
    setValue(Field(index.column()), stored);
    return true;
}

Qt::ItemFlags ProductList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field field = Field(index.column());
    if (field == Selecionado)
        f |= Qt::ItemIsUserCheckable;
    // The tick column is marked editable too, but createEditor returns no editor for it.
    if (isWritable(field))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ProductList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(section == Selecionado || section == Qtde ? Qt::AlignCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (Field(section)) {
    case Selecionado:
        return QStringLiteral("[ X ]");
    case Codigo:
        return QStringLiteral("Código");
    case Descricao:
        return QStringLiteral("Descrição do Produto");
    case Categoria:
        return QStringLiteral("Categoria");
    case ValorVenda:
        return QStringLiteral("Valor Venda");
    default:
        return fieldName(Field(section)); // the grid shows the field name (QTDE, GTIN, UND)
    }
}
