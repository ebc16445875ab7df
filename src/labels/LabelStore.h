#pragma once

#include "common/db/DataSet.h"
#include "labels/LegacyTextColumns.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DbConnection;

// The stored label layouts (table ETIQUETA) as a live list: every post and delete is
// written to the table at once. The list has a current row, the selected label, and a
// record buffer holding at most one pending change: of the current row (Edit) or of a
// new row added at the end (Insert).
//
// Columns are the ones the database reports for "SELECT *"; they are looked up without
// regard to letter case, so Firebird (upper case) and PostgreSQL (lower case) bind alike.
// ID is the key: updates and deletes locate the row by ID alone, and an insert reads the
// ID the database filled back (INSERT ... RETURNING).
//
// Failures are thrown as DbError carrying the database's message; the record buffer keeps
// its state when a post or delete is refused.
class LabelStore : public QAbstractListModel, public DataSet {
    Q_OBJECT
public:
    enum Role { TitleRole = Qt::UserRole + 1, DescriptionRole, HasLayoutRole };

    static constexpr const char *LoadStatement = "SELECT * FROM ETIQUETA ORDER BY TITULO";
    static constexpr const char *NextIdStatement = "SELECT (COALESCE(MAX(ID), 0)) +1 as ID FROM ETIQUETA";

    explicit LabelStore(DbConnection &connection, QObject *parent = nullptr);
    ~LabelStore() override;

    // Closes the list (dropping a pending change), reads the table in title order and makes
    // the first row current.
    void doCarregaEtiquetas();
    // The highest ID plus 1, or 1 for an empty table (a short-lived query of its own).
    int doProximoId();

    void open(const QString &statement);
    void close();  // drops a pending change
    bool isOpen() const { return m_open; }

    // Row and buffer state
    int recordCount() const override { return int(m_rows.size()); }
    int currentRecord() const override { return m_current; }  // -1 when the list holds no row
    int currentRow() const { return m_current; }
    State state() const override { return m_open ? m_state : State::Inactive; }
    bool isModified() const { return !m_changed.isEmpty(); }
    // Makes another row current; a pending change is settled first (see settle()).
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(recordCount() - 1); }

    // Record buffer transitions
    void append();  // settles, then adds a new row at the end: Insert
    void edit();    // Browse -> Edit; nothing in Edit or Insert
    void post();    // Edit: UPDATE by ID; Insert: INSERT, the filled ID read back
    void cancel();  // drops the pending change (an inserted row disappears)
    void remove();  // deletes the current row from the table (Insert: drops the new row)
    void refresh(); // settles, then re-reads the table keeping the current ID when present
    // A pending change is stored when some field changed since it began, dropped otherwise.
    void settle();

    // Fields of the current row (the pending values while editing)
    QStringList fieldNames() const { return m_columns; }
    int fieldIndex(const QString &field) const;  // case-insensitive, -1 when absent
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);  // Edit or Insert only
    bool isNull(const QString &field) const { return value(field).isNull(); }

    // The layout blob of the current row: null when no design was stored, or no row.
    QByteArray layout() const { return value(QStringLiteral("layout")).toByteArray(); }
    bool hasLayout() const;
    // Print, preview and layout export make sense only for a current row with a layout.
    bool commandsEnabled() const { return hasLayout(); }

    // QAbstractListModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentRowChanged(int row);
    // Every data change of the list: opened or closed, another row current, a field changed,
    // a change posted or cancelled, a row deleted.
    void dataChange();
    // Emitted with every dataChange(): whether print, preview and export apply.
    void commandsEnabledChanged(bool enabled);
    void stateChanged(DataSet::State state);

private:
    using Row = QVector<QVariant>;

    void requireOpen() const;
    void requireRow() const;
    int keyColumn() const;
    QVariant readValue(int column, const QVariant &raw) const;
    void insertRow();
    void updateRow();
    void setState(State state);
    void moveTo(int row);
    void notifyDataChange();

    DbConnection &m_connection;
    LegacyTextColumns m_legacy;
    QString m_statement;
    bool m_open = false;
    QStringList m_columns;
    QVector<Row> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    Row m_original;      // the current row as it was before Edit began
    QSet<int> m_changed; // columns assigned since the pending change began
};
