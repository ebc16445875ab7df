/*
 * Paints, edits and toggles the cells of the product grid on behalf of the ProductList.
 * createEditor gives QTDE and VALOR_VENDA a CalcEdit, the description a QLineEdit, and the tick
 * column none. It also moves the list to the editor's row and puts the list into edit state.
 * m_openEditor tracks that editor until destroyEditor or flushOpenEditor clears it. setModelData
 * writes back through the model, so values land in the list's edit buffer. The tick column never
 * opens an editor: editorEvent flips its check state through setData.
 */
#include "catalogue/ProductGridDelegate.h"

#include "catalogue/CalcEdit.h"
#include "catalogue/ProductList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

ProductGridDelegate::ProductGridDelegate(ProductList *list, QObject *parent)
    : QStyledItemDelegate(parent), m_list(list)
{
}

QRect ProductGridDelegate::checkBoxRect(const QStyleOptionViewItem &option) const
{
    // The view's own style is used when the option names a widget; otherwise the application
    // style.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int margin = 6;
    // The box sits 6 px inside the cell's right edge and is vertically centred. For example, a
    // cell from x 0 to 39 with a 13 px indicator puts the box at x 20.
    return QRect(option.rect.right() - margin - size, option.rect.center().y() - size / 2, size, size);
}

void ProductGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Clearing the focus flag on every cell is what removes the focus rectangle.
    opt.state &= ~QStyle::State_HasFocus;
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();

    if (index.column() == ProductList::Selecionado) {
        // Background only, then the box on the right of the cell.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QStyleOptionViewItem box = opt;
        box.rect = checkBoxRect(option);
        box.state =
            (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
            (index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                                   : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

    // save/restore keeps the pen from leaking into later cells. Drawing only the right edge gives
    // vertical lines only, since the grid's own grid is off.
    painter->save();
    painter->setPen(QColor(0xD0, 0xD8, 0xE6));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QWidget *ProductGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QLineEdit *editor = nullptr;
    switch (index.column()) {
    case ProductList::Qtde:
        editor = new CalcEdit(false, parent);
        editor->setAlignment(Qt::AlignCenter);
        break;
    case ProductList::ValorVenda:
        editor = new CalcEdit(true, parent);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case ProductList::Descricao:
        editor = new QLineEdit(parent);
        break;
    case ProductList::Selecionado:
        return nullptr; // toggled by a click or the space bar, never typed into
    default:
        // Columns not named above get the standard editor, if the model marks them editable at
        // all.
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    editor->setFrame(false);
    // The open editor is the pending change of the row.
    m_list->setCurrentRecord(index.row());
    m_list->edit();
    // m_openEditor is mutable because createEditor is const. As a QPointer, it reads null if the
    // editor is deleted elsewhere.
    m_openEditor = editor;
    return editor;
}

void ProductGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the tracked editor clears the pointer; closing some other editor leaves it as it is.
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ProductGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // CalcEdit is tested before QLineEdit because it is itself a QLineEdit, as the assignment in
    // createEditor shows.
    if (auto *calc = qobject_cast<CalcEdit *>(editor))
        calc->setNumber(index.data(Qt::EditRole));
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void ProductGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    if (auto *calc = qobject_cast<CalcEdit *>(editor)) {
        bool ok = false;
        const QVariant value = calc->number(&ok);
        if (ok) // a sum that cannot be worked out leaves the value as it was
            model->setData(index, value, Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // The text is stored as typed, including an empty string.
        model->setData(index, line->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

bool ProductGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Other columns keep the standard handling, so the view's edit triggers still apply to them.
    if (index.column() != ProductList::Selecionado)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease)
        toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::MouseButtonDblClick)
        return true; // the press and release already toggled it
    else if (event->type() == QEvent::KeyPress)
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    // Returning false for other events, such as the mouse press, leaves them to the view.
    if (!toggle)
        return false;
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // The flip goes through ProductList::setData, which moves to the row and writes 0 or 1 into
    // the edit buffer.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void ProductGridDelegate::flushOpenEditor()
{
    QWidget *editor = m_openEditor;
    if (!editor)
        return;
    // The pointer is cleared before emitting, so destroyEditor and any nested flush triggered by
    // these signals find nothing left to do.
    m_openEditor = nullptr;
    // commitData makes the view call setModelData while the list is still in edit state;
    // closeEditor then removes the widget without moving to another cell.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
