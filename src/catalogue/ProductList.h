#pragma once

#include "common/db/DataSet.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <vector>

class FirebirdRowReader;
class QSqlQuery;

// The product list: an in-memory copy of the product query's result that the grid shows and
// edits. Changes never go back to the database and are lost at the next load.
//
// Like a client dataset it has a current record and an edit cycle: a change to the current
// record (from the grid or from code) puts the list in edit state and stays pending until it is
// posted; moving the current record posts it first. Only SELECIONADO, QTDE, DESCRICAO and
// VALOR_VENDA can be changed. Columns of the query are found by name, in either letter case.
class ProductList : public QAbstractTableModel, public DataSet
{
    Q_OBJECT
  public:
    // Model columns: the grid's eight columns first, then the two the grid does not show.
    enum Field {
        Selecionado,
        Qtde,
        Codigo,
        Gtin,
        Descricao,
        Und,
        Categoria,
        ValorVenda,
        ValorAtacado,
        ValorPromocao,
        FieldCount
    };

    explicit ProductList(QObject *parent = nullptr);

    static QString fieldName(Field field);
    // The field of that name (any letter case), or -1.
    static int fieldIndex(const QString &name);
    static bool isWritable(Field field);

    // Copies every row of an executed forward-only query; the current record is the first.
    // Throws DbError when fetching fails, leaving the list closed.
    void open(QSqlQuery &query);
    // The same from a query run straight through the Firebird client library.
    void open(FirebirdRowReader &reader);
    // Drops every row and any pending change.
    void close();

    State state() const override { return m_state; }
    int recordCount() const override { return int(m_rows.size()); }
    int currentRecord() const override { return m_current; }

    // Navigation; each posts a pending change first.
    void first();
    void next();
    // True after next() was called on the last record (or when there is none).
    bool eof() const { return m_eof; }
    void setCurrentRecord(int row);

    // Edit cycle of the current record.
    void edit();
    void post();
    void cancel();

    // Values of the current record (the pending ones while editing).
    QVariant value(Field field) const;
    QVariant value(const QString &fieldName) const;
    // Changes a writable field of the current record, entering edit state; throws
    // std::logic_error for the other fields or when there is no current record.
    void setValue(Field field, const QVariant &value);
    void setValue(const QString &fieldName, const QVariant &value);
    // A stored value of any record (the pending value for the current record while editing).
    QVariant value(int row, Field field) const;

    // Called by post() before the pending values are written: the grid uses it to hand over what
    // is still in an open cell editor.
    void setPendingEditFlush(std::function<void()> flush) { m_flush = std::move(flush); }

    // Stop and resume notifying views while code walks the records; resuming refreshes them once.
    void disableControls();
    void enableControls();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  signals:
    void currentRecordChanged(int row);
    void stateChanged(DataSet::State state);

  private:
    struct Row {
        QString codigo;
        QString gtin;
        QString descricao;
        QString und;
        QString categoria;
        QVariant valorVenda;
        QVariant valorAtacado;
        QVariant valorPromocao;
        QVariant qtde;
        int selecionado = 0;
    };

    static QVariant fieldOf(const Row &row, Field field);
    static void setFieldOf(Row &row, Field field, const QVariant &value);
    const Row &visibleRow(int row) const;
    template <class Reader> void load(Reader &reader);
    void publish();
    void setState(State state);
    void moveTo(int row);
    void notifyRowChanged(int row);

    std::vector<Row> m_rows;
    std::vector<Row> m_loaded; // rows read, not yet shown
    size_t m_rowsCapacity = 0; // rows of the largest load, reserved for the next one
    Row m_buffer;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    int m_disabled = 0;
    std::function<void()> m_flush;
};
