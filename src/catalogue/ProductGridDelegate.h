#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class ProductList;

// Draws and edits the cells of the product grid: the tick column as a check box on the right
// of its cell (a click toggles it), number editors that take sums for QTDE and VALOR_VENDA, a
// text editor for the description, vertical grid lines only and no focus rectangle.
// Opening an editor puts the product list in edit state; flushOpenEditor() hands the editor's
// text to the list before the list posts.
class ProductGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    ProductGridDelegate(ProductList *list, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Writes what an open editor holds into the list and closes the editor.
    void flushOpenEditor();

  private:
    QRect checkBoxRect(const QStyleOptionViewItem &option) const;

    ProductList *m_list;
    mutable QPointer<QWidget> m_openEditor;
};
