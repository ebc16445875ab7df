#pragma once

#include "catalogue/HostTextColumns.h"
#include "catalogue/ProductList.h"
#include "catalogue/ProductQuery.h"

#include <QObject>

class DbConnection;

// The product flows of the main window: reloading the product list with the companion system's
// query, ticking every product, and finding whether any product is ticked.
class ProductCatalogue : public QObject
{
    Q_OBJECT
  public:
    explicit ProductCatalogue(DbConnection &AConexao, QObject *parent = nullptr);

    // The product list (cdsProdutos) the grid shows.
    ProductList *cdsProdutos() { return &m_list; }

    // Reloads the list with the query of the companion system found in the working folder
    // (Bexor, else Quentix, else Zimra) for these box texts. Failures (no connection, an error of
    // the database) are thrown as DbError and leave the list closed and the count text as it was.
    void doCarregaProdutos(const QString &APesquisa, const QString &ANFePedido);

    // Writes SELECIONADO 1 (AMarcado) or 0 into every record, then makes the first current.
    void ckbMarcarTodosClick(bool AMarcado);
    // True when a record is ticked; leaves the first ticked record current (the last when none).
    bool IsPossuiLinhaSelecionada();

    // "Registros.: N" of the last successful load.
    QString registrosText() const { return m_registros; }
    // The query of the last load (tests look at its text and values).
    const ProductQuery &lastQuery() const { return m_query; }

  signals:
    void registrosChanged(const QString &text);

  private:
    const HostTextColumns &textColumns();
    void publishCount();

    DbConnection &m_conexao;
    ProductList m_list;
    ProductQuery m_query;
    HostTextColumns m_columns;
    int m_columnsGeneration = -1;
    QString m_registros;
};
