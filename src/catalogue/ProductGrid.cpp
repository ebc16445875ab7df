/*
 * A QTableView over the ProductList, drawn by a ProductGridDelegate. It keeps column widths
 * proportional to the viewport and keeps its current index in step with the list's current record.
 * stretchColumns() runs on every viewport resize and every model reset. The list moves the grid
 * through currentRecordChanged and followCurrentRecord, and the grid moves the list through
 * currentChanged; m_following stops each from echoing back into the other. The list also gets a
 * callback that flushes the delegate's open editor before the list posts.
 */
#include "catalogue/ProductGrid.h"

#include "catalogue/ProductGridDelegate.h"
#include "catalogue/ProductList.h"
#include "common/Constantes.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

const QList<int> &ProductGrid::relativeWidths()
{
    // One weight per visible field, from SELECIONADO to VALOR_VENDA, summing to 545. kQtde, kGtin
    // and kDescricao below index into this order.
    static const QList<int> widths = {20, 30, 55, 60, 200, 40, 70, 70};
    return widths;
}

ProductGrid::ProductGrid(ProductList *list, QWidget *parent)
    : QTableView(parent), m_list(list), m_delegate(new ProductGridDelegate(list, this))
{
    setModel(list);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a selected cell, a double click, F2 or any typed key can open an editor; flags()
    // and createEditor decide which cells actually get one.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(Constantes::fonteInterface(15, false));

    horizontalHeader()->setFont(Constantes::fonteInterface(17, false));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(10); // the narrow tick column keeps its share
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    // One height for every row: measuring each row's text would cost a pass over 100,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 10);
    // VALOR_ATACADO and VALOR_PROMOCAO stay in the model for code that reads them, but they take
    // no grid column.
    for (int column = ProductList::ValorAtacado; column < ProductList::FieldCount; ++column)
        setColumnHidden(column, true);

    const QString accent = Constantes::corDestaque.name();
    setStyleSheet(
        QStringLiteral("QTableView { color: %1; background: white; selection-background-color: #D6E2F3;"
                       " selection-color: %1; outline: 0; }"
                       "QHeaderView::section { background-color: %1; color: white; border: none;"
                       " border-right: 1px solid #4A72B0; padding: 4px 3px; }")
            .arg(accent));

    // ProductList::post() calls this before copying its buffer, so text typed into a still-open
    // cell is not lost when the list posts.
    list->setPendingEditFlush([this] { m_delegate->flushOpenEditor(); });
    connect(list, &ProductList::currentRecordChanged, this, &ProductGrid::followCurrentRecord);
    // A reset changes the rows, so widths are recomputed and the grid refocuses the list's new
    // current record (0, or -1 when the list is empty).
    connect(list, &QAbstractItemModel::modelReset, this, [this] {
        stretchColumns();
        followCurrentRecord(m_list->currentRecord());
    });
}

// Each column gets available*weight/total, floored. For example, a 1000 px viewport gives 36, 55,
// 100, 110, 366, 73, 128 and 128 before the adjustments below.
void ProductGrid::stretchColumns()
{
    const QList<int> &widths = relativeWidths();
    int total = 0;
    for (int w : widths)
        total += w;
    const int available = viewport()->width();
    QList<int> columnWidths;
    for (int w : widths)
        columnWidths << available * w / total;

    // A 13-digit GTIN and the quantity header must show whole; the description column, the
    // widest, gives up what they need.
    constexpr int kQtde = 1, kGtin = 3, kDescricao = 4;
    const int padding = 12;
    const int gtinNeeds = QFontMetrics(font()).horizontalAdvance(QStringLiteral("7891234567890")) + padding;
    const int qtdeNeeds =
        QFontMetrics(horizontalHeader()->font()).horizontalAdvance(QStringLiteral("QTDE")) + padding;
    for (auto [column, needs] : {std::pair{kGtin, gtinNeeds}, std::pair{kQtde, qtdeNeeds}}) {
        const int missing = needs - columnWidths[column];
        // The description gives up space only while it keeps more than half of its own width. For
        // example, if GTIN needs 130 at 110, the description drops from 366 to 346 (more than
        // 183), so GTIN gets 130; otherwise GTIN stays narrow.
        if (missing > 0 && columnWidths[kDescricao] - missing > columnWidths[kDescricao] / 2) {
            columnWidths[column] += missing;
            columnWidths[kDescricao] -= missing;
        }
    }

    int used = 0;
    for (int column = 0; column < columnWidths.size(); ++column) {
        // The last column takes what rounding left over.
        const int width = column + 1 == columnWidths.size() ? available - used : columnWidths[column];
        // The 10 px floor matches the header's minimum section size. used adds the unclamped
        // width, so the last column still sums to the viewport width.
        setColumnWidth(column, std::max(width, 10));
        used += width;
    }
}

bool ProductGrid::viewportEvent(QEvent *event)
{
    // The viewport narrows when the scroll bar appears, without the grid itself resizing.
    if (event->type() == QEvent::Resize)
        stretchColumns();
    return QTableView::viewportEvent(event);
}

void ProductGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The text is painted after the base class, over the empty viewport. It shows whenever there
    // are no rows, including when the list is closed.
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setFont(font());
        painter.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         emptyText());
    }
}

void ProductGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class first hands an open editor's text to the list; then the list moves,
    // posting the row that was left.
    QTableView::currentChanged(current, previous);
    // When m_following is set, the change came from the list itself, so it is not sent back. The
    // row check also skips a move to the record that is already current.
    if (!m_following && current.isValid() && current.row() != m_list->currentRecord())
        m_list->setCurrentRecord(current.row());
}

void ProductGrid::followCurrentRecord(int row)
{
    if (row < 0 || m_following)
        return;
    // The current column is kept when there is one, so following the list only moves the focus
    // vertically.
    const QModelIndex target = m_list->index(row, currentIndex().isValid() ? currentIndex().column() : 0);
    if (currentIndex() == target)
        return;
    // setCurrentIndex calls currentChanged synchronously; the flag keeps that call from moving the
    // list again.
    m_following = true;
    setCurrentIndex(target);
    m_following = false;
}
