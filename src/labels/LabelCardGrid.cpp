/*
 * Draws a LabelStore as a vertical stack of equal-height cards, one record per panel, where the
 * scroll bar value is the first row shown, not a pixel offset. The panel count follows the widget
 * height, and the scroll range follows the record count and panel count. Clicks and keys only
 * change the store's current row; the store's signals then drive the repaint and the scrolling
 * that keeps the current card visible.
 */
#include "labels/LabelCardGrid.h"

#include "labels/LabelStore.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

const QColor Accent(0x2B, 0x57, 0x9A);
const QColor TitleColour(0x5E, 0x5E, 0x5E);
const QColor DescriptionColour(0x71, 0x71, 0x71);

// Boxes of the texts inside a card, as designed: (left, top, width, height).
const QRect TitleBox(7, 6, 290, 17);
const QRect DescriptionBox(7, 30, 290, 39);

QFont cardFont(bool bold)
{
    // A fixed pixel size keeps the text inside the fixed text boxes of each card.
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

}  // namespace

LabelCardGrid::LabelCardGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("DBCtrlGrid"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    // One step moves by one row, because the bar's value counts rows.
    verticalScrollBar()->setSingleStep(1);
}

void LabelCardGrid::setStore(LabelStore *store)
{
    // Every connection from the old store is dropped, so it no longer repaints this grid.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        // Row changes can change the record count, so the scroll range is recomputed before
        // repainting.
        auto repaint = [this] {
            updateScrollRange();
            viewport()->update();
        };
        connect(store, &LabelStore::modelReset, this, repaint);
        connect(store, &LabelStore::rowsInserted, this, repaint);
        connect(store, &LabelStore::rowsRemoved, this, repaint);
        connect(store, &LabelStore::dataChanged, this, repaint);
        // A current-row change leaves the range as it is; it only needs scrolling and a repaint.
        connect(store, &LabelStore::currentRowChanged, this, [this] {
            ensureCurrentVisible();
            viewport()->update();
        });
    }
    updateScrollRange();
    viewport()->update();
}

int LabelCardGrid::panelCountForHeight(int height)
{
    // Only whole panels count, and there is at least one: a height 3.5 times the minimum gives 3
    // panels, and one below the minimum gives 1.
    const int rows = int(std::trunc(double(height) / MinimumPanelHeight));
    return rows < 1 ? 1 : rows;
}

void LabelCardGrid::doAjustarGrid()
{
    m_panelCount = panelCountForHeight(height());
    updateScrollRange();
    ensureCurrentVisible();
    viewport()->update();
}

int LabelCardGrid::panelHeight() const
{
    // Integer division leaves the spare pixels blank under the last panel; e.g. 250 pixels over 3
    // panels gives 83 each and 1 spare.
    return viewport()->height() / m_panelCount;
}

int LabelCardGrid::topRow() const
{
    return verticalScrollBar()->value();
}

QRect LabelCardGrid::panelRect(int panelIndex) const
{
    const int h = panelHeight();
    return QRect(0, panelIndex * h, viewport()->width(), h);
}

QRect LabelCardGrid::cardRect(int panelIndex) const
{
    return panelRect(panelIndex).adjusted(CardInset, CardInset, -CardInset, -CardInset);
}

int LabelCardGrid::rowAt(const QPoint &pos) const
{
    // These checks prevent a division by zero and reject points above the viewport.
    if (!m_store || panelHeight() <= 0 || pos.y() < 0)
        return -1;
    const int panel = pos.y() / panelHeight();
    const int row = topRow() + panel;
    // Points in the spare pixels or in panels past the last record give -1.
    if (panel >= m_panelCount || row >= m_store->recordCount())
        return -1;
    return row;
}

void LabelCardGrid::updateScrollRange()
{
    const int count = m_store ? m_store->recordCount() : 0;
    QScrollBar *bar = verticalScrollBar();
    // The top row goes at most to count minus panels, so the last page is full; e.g. 10 records
    // and 4 panels give 0 to 6, and fewer records than panels give 0.
    bar->setRange(0, qMax(0, count - m_panelCount));
    bar->setPageStep(m_panelCount);
}

void LabelCardGrid::ensureCurrentVisible()
{
    if (!m_store || m_store->currentRow() < 0)
        return;
    const int row = m_store->currentRow();
    QScrollBar *bar = verticalScrollBar();
    // Scrolls only as far as needed, making the row the first or the last panel; e.g. 4 panels,
    // top 2 and row 7 give top 4.
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + m_panelCount)
        bar->setValue(row - m_panelCount + 1);
}

void LabelCardGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!m_store)
        return;
    for (int panel = 0; panel < m_panelCount; ++panel) {
        const int row = topRow() + panel;
        // Panels past the last record stay white.
        if (row >= m_store->recordCount())
            break;
        // The accent fills the whole panel, and the white card inset by CardInset covers its
        // middle, leaving the accent as a frame.
        painter.fillRect(panelRect(panel), row == m_store->currentRow() ? Accent : QColor(Qt::white));
        paintCard(painter, cardRect(panel), row);
    }
}

void LabelCardGrid::paintCard(QPainter &painter, const QRect &card, int row) const
{
    painter.fillRect(card, Qt::white);
    painter.save();
    painter.setClipRect(card);
    const QModelIndex index = m_store->index(row);

    painter.setFont(cardFont(true));
    painter.setPen(TitleColour);
    const QRect title = TitleBox.translated(card.topLeft());
    painter.save();
    // Clipping to both the box and the card keeps the title inside cards shorter than the designed
    // box.
    painter.setClipRect(title.intersected(card));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     index.data(LabelStore::TitleRole).toString());
    painter.restore();

    // One line, cut where the box ends: line breaks of the description become spaces.
    QString description = index.data(LabelStore::DescriptionRole).toString();
    // CR LF pairs are replaced first, so each line break becomes one space, not two.
    description.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.setFont(cardFont(false));
    painter.setPen(DescriptionColour);
    const QRect text = DescriptionBox.translated(card.topLeft());
    painter.save();
    painter.setClipRect(text.intersected(card));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, description);
    painter.restore();

    // Shape1: a dotted 1-pixel line along the card's bottom edge.
    QPen dotted(DescriptionColour, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.drawLine(card.left(), card.bottom(), card.right(), card.bottom());
    painter.restore();
}

void LabelCardGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    doAjustarGrid();
}

void LabelCardGrid::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    // Only the left button moves the current row, but the base handler still gets every press.
    if (row >= 0 && event->button() == Qt::LeftButton)
        m_store->setCurrentRow(row);
    QAbstractScrollArea::mousePressEvent(event);
}

void LabelCardGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton) {
        m_store->setCurrentRow(row);
        // The row is made current before the signal, so its handlers find the clicked record
        // current.
        emit rowDoubleClicked(row);
    }
}

void LabelCardGrid::keyPressEvent(QKeyEvent *event)
{
    // With no store or no records, every key goes to the base scroll area.
    if (!m_store || m_store->recordCount() == 0)
        return QAbstractScrollArea::keyPressEvent(event);
    const int row = m_store->currentRow();
    switch (event->key()) {
    case Qt::Key_Up:
        // The new row is passed to the store unchecked, even past either end.
        m_store->setCurrentRow(row - 1);
        break;
    case Qt::Key_Down:
        m_store->setCurrentRow(row + 1);
        break;
    case Qt::Key_PageUp:
        // A page moves by the number of panels shown.
        m_store->setCurrentRow(row - m_panelCount);
        break;
    case Qt::Key_PageDown:
        m_store->setCurrentRow(row + m_panelCount);
        break;
    case Qt::Key_Home:
        m_store->first();
        break;
    case Qt::Key_End:
        m_store->last();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LabelCardGrid::scrollContentsBy(int, int)
{
    // Scrolling only changes topRow, which painting reads, so a full repaint replaces moving
    // pixels.
    viewport()->update();
}
