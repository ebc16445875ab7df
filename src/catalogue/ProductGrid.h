#pragma once

#include <QTableView>

class ProductList;
class ProductGridDelegate;

// The product grid (cxGrid1): the eight columns of the product list with relative widths
// stretched to fill the grid, headers and cells in the accent colour, "Não existem Produtos"
// when the list is empty. Its focused row is the list's current record, both ways.
class ProductGrid : public QTableView
{
    Q_OBJECT
  public:
    ProductGrid(ProductList *list, QWidget *parent = nullptr);

    // Relative widths of the visible columns, left to right.
    static const QList<int> &relativeWidths();
    static QString emptyText() { return QStringLiteral("Não existem Produtos"); }

    ProductGridDelegate *gridDelegate() const { return m_delegate; }

  protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

  private:
    void stretchColumns();
    void followCurrentRecord(int row);

    ProductList *m_list;
    ProductGridDelegate *m_delegate;
    bool m_following = false;
};
