/*
 * Runs one read-only query directly through the Firebird client API, on the attachment handle
 * borrowed from a Qt SQL connection, and converts rows itself. start() must succeed before
 * indexOf, next, text or value are used. It opens a read-committed, read-only transaction,
 * prepares the statement and binds every parameter as UTF-8 text. It then points each output
 * column at a buffer and a null indicator kept in State, and executes. next() fetches into those
 * buffers and text()/value() decode the current row; State's destructor drops the statement,
 * commits and frees the descriptor areas.
 */
#include "catalogue/FirebirdRowReader.h"

#include "common/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <cmath>
#include <ibase.h>
#include <vector>

namespace
{

QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[512];
    const ISC_STATUS *vector = status;
    // fb_interpret advances the vector pointer and returns 0 after the last message, so every
    // message in the status is joined.
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromUtf8(buffer);
    return parts.join(QStringLiteral(" - "));
}

bool failed(const ISC_STATUS *status)
{
    // A status vector reports an error when its first entry is 1 and its second is non-zero.
    return status[0] == 1 && status[1] != 0;
}

// Column kinds this reader converts itself.
bool supportedOutput(short type)
{
    // The low bit of sqltype only marks a nullable column, so it is masked off before comparing.
    switch (type & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return true;
    default:
        return false;
    }
}

XSQLDA *newSqlda(int columns)
{
    // calloc zeroes the area, so every sqlvar starts with null pointers; XSQLDA_LENGTH sizes it
    // for the column count, and State releases it with free.
    auto *sqlda = static_cast<XSQLDA *>(calloc(1, XSQLDA_LENGTH(columns)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(columns);
    return sqlda;
}

} // namespace

// Each start() creates a fresh State, so the previous query's statement and transaction are
// released then.
struct FirebirdRowReader::State {
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
    isc_stmt_handle statement = 0;
    XSQLDA *input = nullptr;
    XSQLDA *output = nullptr;
    std::vector<QByteArray> inputValues;
    // The output sqlvars point into buffers and nulls, one entry per column, so these vectors must
    // not be resized after binding.
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;
    QStringList names;
    bool executed = false;

    ~State()
    {
        ISC_STATUS_ARRAY status;
        if (statement)
            isc_dsql_free_statement(status, &statement, DSQL_drop);
        if (transaction)
            isc_commit_transaction(status, &transaction);
        free(input);
        free(output);
    }
};

FirebirdRowReader::FirebirdRowReader() = default;
FirebirdRowReader::~FirebirdRowReader() = default;

bool FirebirdRowReader::start(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    d = std::make_unique<State>();
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // The Firebird driver hands out its attachment handle (an isc_db_handle, registered as uint).
    if (database.driver()->dbmsType() != QSqlDriver::Interbase || !handle.isValid() ||
        handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return false;
    // The handle is copied, not owned: State never detaches it, so the Qt connection must stay
    // open while the reader is used.
    d->database = *static_cast<const isc_db_handle *>(handle.constData());

    ISC_STATUS_ARRAY status;
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};
    // The comma operator calls the API, then tests the status it filled in.
    if (isc_start_transaction(status, &d->transaction, 1, &d->database, short(sizeof readOnly), readOnly),
        failed(status))
        return false;
    if (isc_dsql_allocate_statement(status, &d->database, &d->statement), failed(status))
        return false;
    // Room for 16 columns first; if the statement has more, e.g. sqld 20 against sqln 16, the area
    // is reallocated to 20 and described again.
    d->output = newSqlda(16);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, &d->transaction, &d->statement, 0, text.constData(), SQL_DIALECT_V6,
                         d->output),
        failed(status))
        return false;
    if (d->output->sqld > d->output->sqln) {
        const int columns = d->output->sqld;
        free(d->output);
        d->output = newSqlda(columns);
        if (isc_dsql_describe(status, &d->statement, SQL_DIALECT_V6, d->output), failed(status))
            return false;
    }

    // Every value goes in as UTF-8 text; the engine converts it to the marker's type.
    d->input = newSqlda(std::max<int>(1, int(values.size())));
    if (isc_dsql_describe_bind(status, &d->statement, SQL_DIALECT_V6, d->input), failed(status))
        return false;
    // A parameter count that differs from the number of markers makes start() fail.
    if (d->input->sqld != values.size())
        return false;
    d->inputValues.reserve(size_t(values.size()));
    // inputValues was reserved to exactly sqld entries, so push_back never reallocates and the
    // earlier sqldata pointers stay valid.
    for (int i = 0; i < d->input->sqld; ++i) {
        XSQLVAR &var = d->input->sqlvar[i];
        if ((var.sqltype & ~1) != SQL_VARYING && (var.sqltype & ~1) != SQL_TEXT)
            return false; // e.g. a blob marker for a very long text: the driver handles it
        d->inputValues.push_back(values.at(i).toString().toUtf8());
        // Each value is sent as SQL_TEXT of its byte length without the nullable bit, so a null
        // QVariant goes in as empty text, not as NULL.
        var.sqltype = SQL_TEXT;
        var.sqllen = short(d->inputValues.back().size());
        var.sqldata = const_cast<char *>(d->inputValues.back().constData());
        var.sqlind = nullptr;
    }

    XSQLDA *out = d->output;
    d->buffers.resize(size_t(out->sqld));
    d->nulls.assign(size_t(out->sqld), 0);
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &var = out->sqlvar[i];
        if (!supportedOutput(var.sqltype))
            return false;
        // VARYING buffers get two extra bytes for the leading length.
        d->buffers[size_t(i)].resize(size_t(var.sqllen) + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0));
        var.sqldata = d->buffers[size_t(i)].data();
        var.sqlind = &d->nulls[size_t(i)];
        // Setting the low bit makes the engine fill the null indicator for every column.
        var.sqltype |= 1;
        // Names come from the alias, so indexOf matches the AS names case-insensitively.
        d->names << QString::fromUtf8(var.aliasname, var.aliasname_length);
    }
    if (isc_dsql_execute(status, &d->transaction, &d->statement, SQL_DIALECT_V6,
                         d->input->sqld ? d->input : nullptr),
        failed(status))
        return false;
    d->executed = true;
    return true;
}

int FirebirdRowReader::indexOf(const QString &name) const
{
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool FirebirdRowReader::next()
{
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, &d->statement, SQL_DIALECT_V6, d->output);
    // Fetch returns 100 when no rows remain; any other non-zero result is thrown as DbError with
    // the interpreted messages.
    if (result == 100)
        return false;
    if (result != 0)
        throw DbError(statusText(status));
    return true;
}

QString FirebirdRowReader::text(int column) const
{
    // A negative indicator marks NULL; both NULL and a column index of -1, as indexOf returns for
    // an unknown name, give empty text.
    if (column < 0 || d->nulls[size_t(column)] < 0)
        return {};
    const XSQLVAR &var = d->output->sqlvar[column];
    switch (var.sqltype & ~1) {
    case SQL_VARYING: {
        // VARYING data starts with a 2-byte length followed by that many bytes.
        const auto length = *reinterpret_cast<const short *>(var.sqldata);
        return QString::fromUtf8(var.sqldata + 2, length);
    }
    case SQL_TEXT: {
        // CHAR columns come padded with blanks.
        qsizetype length = var.sqllen;
        while (length > 0 && var.sqldata[length - 1] == ' ')
            --length;
        return QString::fromUtf8(var.sqldata, length);
    }
    default:
        // Numeric columns are converted by value() and then turned into text.
        return value(column).toString();
    }
}

QVariant FirebirdRowReader::value(int column) const
{
    if (column < 0 || d->nulls[size_t(column)] < 0)
        return {};
    const XSQLVAR &var = d->output->sqlvar[column];
    auto scaled = [&var](qint64 raw) -> QVariant {
        // NUMERIC and DECIMAL read as the driver reads them: a double.
        if (var.sqlscale < 0)
            return double(raw) / std::pow(10.0, -var.sqlscale);
        return raw;
    };
    switch (var.sqltype & ~1) {
    case SQL_SHORT:
        return var.sqlscale < 0 ? scaled(*reinterpret_cast<const short *>(var.sqldata))
                                : QVariant(int(*reinterpret_cast<const short *>(var.sqldata)));
    case SQL_LONG:
        return var.sqlscale < 0 ? scaled(*reinterpret_cast<const ISC_LONG *>(var.sqldata))
                                : QVariant(int(*reinterpret_cast<const ISC_LONG *>(var.sqldata)));
    case SQL_INT64:
        // INT64 always goes through scaled, so an unscaled BIGINT comes back as qint64 rather than
        // int.
        return scaled(*reinterpret_cast<const ISC_INT64 *>(var.sqldata));
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float *>(var.sqldata));
    case SQL_DOUBLE:
        return *reinterpret_cast<const double *>(var.sqldata);
    default:
        return text(column);
    }
}
