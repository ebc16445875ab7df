#pragma once

#include <QWidget>

class DbConnection;
class ProductCatalogue;
class ProductGrid;
class ProductList;
class SearchEdit;
class QCheckBox;
class QFrame;
class QLabel;

// The product area of the main window: the search bar (magnifier picture, search box, invoice
// or order number box), the product grid and "Marcar/Desmarcar Todos" under it. Each change of
// either box reloads the product list at once.
class ProductArea : public QWidget
{
    Q_OBJECT
  public:
    explicit ProductArea(DbConnection &AConexao, QWidget *parent = nullptr);

    ProductCatalogue *catalogue() const { return m_catalogue; }
    ProductList *cdsProdutos() const;

    // Reloads the product list with the texts of both boxes; throws DbError (the caller's
    // application-wide handler shows it).
    void doCarregaProdutos();
    bool IsPossuiLinhaSelecionada();

    // The controls, by the names the rest of the program knows them by.
    QFrame *Panel4 = nullptr;
    QLabel *sImage1 = nullptr;
    SearchEdit *edtPesquisa = nullptr;
    SearchEdit *edtNFePedido = nullptr; // shown beside Bexor only; the main window decides
    ProductGrid *cxGrid1 = nullptr;
    QCheckBox *ckbMarcarTodos = nullptr;

    // The magnifier picture of the search bar.
    static QPixmap magnifierPicture();

  public slots:
    // Change handler of both boxes: reloads; a failure is reported through reloadFailed.
    void edtNFePedidoChange();
    void ckbMarcarTodosClick();

  signals:
    // "Registros.: N" for the status bar after each successful load.
    void registrosChanged(const QString &text);
    // A reload started by typing failed; message is the database's error.
    void reloadFailed(const QString &message);

  private:
    ProductCatalogue *m_catalogue;
};
