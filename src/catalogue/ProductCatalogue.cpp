/*
 * Chooses the companion system's query, runs it and loads the product list from the rows. It also
 * walks the list to tick every record or to look for a ticked one. On Firebird the load first
 * tries FirebirdRowReader and falls back to a prepared QSqlQuery when start() refuses; either way
 * publishCount() then emits the new count text. HostTextColumns are probed lazily and cached
 * against the connection's generation. Both walks are bracketed by disableControls/enableControls,
 * so the grid refreshes once at the end.
 */
#include "catalogue/ProductCatalogue.h"

#include "catalogue/FirebirdRowReader.h"
#include "catalogue/ProductQueryBuilder.h"
#include "common/HostProduct.h"
#include "common/db/DbConnection.h"
#include "common/db/HelperDataSet.h"

#include <QSqlQuery>

ProductCatalogue::ProductCatalogue(DbConnection &AConexao, QObject *parent)
    : QObject(parent), m_conexao(AConexao), m_list(this)
{
}

const HostTextColumns &ProductCatalogue::textColumns()
{
    // The character sets of the catalogue's columns are read once per connection.
    if (!m_conexao.isOpen() || m_columnsGeneration != m_conexao.generation()) {
        m_columns = HostTextColumns::probe(m_conexao);
        m_columnsGeneration = m_conexao.generation();
    }
    return m_columns;
}

void ProductCatalogue::doCarregaProdutos(const QString &APesquisa, const QString &ANFePedido)
{
    // Closing first means any failure below leaves the list empty and inactive, rather than
    // showing the previous result.
    m_list.close();
    if (HostProduct::IsBexor())
        m_query = ProductQueryBuilder::doPreparaSQLBexor(APesquisa, ANFePedido, textColumns());
    else if (HostProduct::IsQuentix())
        m_query = ProductQueryBuilder::doPreparaSQLQuentix(APesquisa, textColumns());
    else if (HostProduct::IsZimra())
        m_query = ProductQueryBuilder::doPreparaSQLZimra(APesquisa);
    // With no query lines there is nothing to run: the list stays closed and no count is
    // published.
    if (m_query.lines.isEmpty())
        return;

    if (m_conexao.isFirebird()) {
        FirebirdRowReader reader;
        if (reader.start(m_conexao.database(), m_query.text(), m_query.values)) {
            m_list.open(reader);
            publishCount();
            return;
        }
        // Not a query the direct reader takes, or a failure: the driver runs it and reports.
    }
    // PostgreSQL hands a scrollable result over whole, which the list reads fastest.
    QSqlQuery query = m_conexao.prepare(m_query.text(), m_conexao.isFirebird());
    // Values are bound positionally, in the order the query builder stored them.
    for (const QVariant &value : std::as_const(m_query.values))
        query.addBindValue(value);
    // exec throws on failure before the list is opened, so the count text keeps its previous
    // value.
    DbConnection::exec(query);
    m_list.open(query);
    publishCount();
}

void ProductCatalogue::publishCount()
{
    m_registros = QStringLiteral("Registros.: %1").arg(m_list.recordCount());
    emit registrosChanged(m_registros);
}

void ProductCatalogue::ckbMarcarTodosClick(bool AMarcado)
{
    // A closed list has nothing to tick.
    if (!m_list.isActive())
        return;
    m_list.disableControls();
    m_list.first();
    while (!m_list.eof()) {
        m_list.edit();
        // Each record goes through edit, setValue and post, so the change reaches the stored rows
        // at once. With controls disabled, no per-row dataChanged is emitted.
        m_list.setValue(ProductList::Selecionado, AMarcado ? 1 : 0);
        m_list.post();
        m_list.next();
    }
    m_list.first();
    m_list.enableControls();
}

bool ProductCatalogue::IsPossuiLinhaSelecionada()
{
    if (!HasRecords(m_list))
        return false;
    bool found = false;
    m_list.disableControls();
    m_list.first();
    while (!m_list.eof()) {
        if (m_list.value(ProductList::Selecionado).toInt() == 1) {
            found = true;
            break;
        }
        m_list.next();
    }
    // On a find, the loop breaks with that record current. Otherwise next() past the end sets eof
    // and leaves the last record current.
    m_list.enableControls();
    return found;
}
