/*
 * Shows the prepared pages stacked vertically and centred, with a gap around each, and lays out
 * every page at the first page's size. In paintEvent, only the visible pages are rendered, at zoom
 * × screen DPI × device pixel ratio, and those images are cached by page index. The cache is
 * cleared on reload, on a zoom change, or when the scale or pixel ratio shifts. The current page
 * comes either from goToPage or from the scroll position, and currentPageChanged is emitted from
 * paint. In selection mode, clicks select page objects, which are drawn dashed along with an
 * optional highlight rectangle, both in page coordinates over the cached images.
 */
#include "report/ui/preview/PreviewPageView.h"

#include "report/render/PagePainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace report
{

PreviewPageView::PreviewPageView(PreparedReport &report, QWidget *parent)
    : QAbstractScrollArea(parent), m_report(report), m_painter(std::make_unique<PagePainter>())
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    reload();
}

PreviewPageView::~PreviewPageView() = default;

void PreviewPageView::reload()
{
    m_images.clear();
    m_selection.clear();
    m_highlightPage = -1;
    m_current = 0;
    // Falls back to 794×1123 when there are no pages or the first page's size is empty.
    m_pageSize = m_report.pageCount() > 0 ? PagePainter::pageSizePixels(m_report.page(0)) : QSizeF(794, 1123);
    if (m_pageSize.isEmpty())
        m_pageSize = QSizeF(794, 1123);
    updateScrollBars();
    viewport()->update();
}

double PreviewPageView::scale() const
{
    // Combines the zoom with the screen's logical DPI relative to 96; for example, zoom 1 on a 144
    // dpi screen gives 1.5.
    return m_zoom * logicalDpiX() / 96.0;
}

int PreviewPageView::pageCount() const
{
    return m_report.pageCount();
}

void PreviewPageView::setZoom(double zoom)
{
    zoom = qBound(0.1, zoom, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The current page is taken before the zoom changes, so the view returns to the same page once
    // the scroll ranges are rebuilt.
    const int page = currentPage();
    m_zoom = zoom;
    m_images.clear();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

QRectF PreviewPageView::pageRect(int index) const
{
    const QSizeF size = m_pageSize * scale();
    // The content is at least as wide as the viewport, so narrower pages are centred horizontally.
    const double contentWidth = qMax<double>(size.width() + 2 * gap, viewport()->width());
    return QRectF((contentWidth - size.width()) / 2, gap + index * (size.height() + gap), size.width(),
                  size.height());
}

int PreviewPageView::pageAt(double contentY) const
{
    const double step = m_pageSize.height() * scale() + gap;
    // Inverts pageRect's vertical layout, where a page top is gap + i·(h + gap). Subtracting half
    // a gap assigns the lower half of each gap to the page below it, and the result is clamped to
    // valid pages.
    return qBound(0, int((contentY - gap / 2.0) / step), qMax(0, pageCount() - 1));
}

int PreviewPageView::currentPage() const
{
    return qBound(0, m_current, qMax(0, pageCount() - 1));
}

void PreviewPageView::goToPage(int index)
{
    index = qBound(0, index, qMax(0, pageCount() - 1));
    // m_navigating stops scrollContentsBy from recomputing the current page from the scroll
    // position, so the requested page stays current even when the scroll bar clamps at its
    // maximum.
    m_navigating = true;
    m_current = index;
    verticalScrollBar()->setValue(int(pageRect(index).top() - gap));
    m_navigating = false;
    viewport()->update();
}

void PreviewPageView::updateScrollBars()
{
    const QSizeF size = m_pageSize * scale();
    // Total height is gap + n·(h + gap). The range is that height minus the viewport height, never
    // less than 0.
    const double height = gap + pageCount() * (size.height() + gap);
    const double width = size.width() + 2 * gap;
    verticalScrollBar()->setRange(0, qMax(0, int(height) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setRange(0, qMax(0, int(width) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

QImage PreviewPageView::renderPage(int index, double pageScale)
{
    const PreparedPage page = m_report.page(index);
    const QSizeF size = PagePainter::pageSizePixels(page) * pageScale;
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(page.background.isValid() ? page.background : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter lets PagePainter draw in unscaled page pixels.
    painter.scale(pageScale, pageScale);
    m_painter->paint(painter, page);
    ++m_rendered;
    return image;
}

QStringList PreviewPageView::messages() const
{
    return m_painter->messages();
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double s = scale();
    const double dpr = devicePixelRatioF();
    // Images are rendered at s·dpr device pixels, so a change in zoom, screen DPI or pixel ratio
    // discards every cached image.
    if (!qFuzzyCompare(m_imagesScale, s * dpr)) {
        m_images.clear();
        m_imagesScale = s * dpr;
    }
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (pageCount() == 0) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("Nenhuma página"));
        return;
    }
    // Only the pages that meet the viewport, from its top to its bottom edge, are drawn or
    // rendered.
    const int first = pageAt(verticalScrollBar()->value());
    const int last = pageAt(verticalScrollBar()->value() + viewport()->height());
    for (int i = first; i <= last; ++i) {
        const QRectF rect = pageRect(i).translated(offset);
        QImage *image = m_images.object(i);
        if (!image) {
            image = new QImage(renderPage(i, s * dpr));
            // Setting the pixel ratio makes drawImage place the high-resolution image at its
            // logical size.
            image->setDevicePixelRatio(dpr);
            m_images.insert(i, image);
        }
        painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 60)); // shadow
        painter.drawImage(rect.topLeft(), *image);
        painter.save();
        painter.translate(rect.topLeft());
        // Highlight and selection rectangles use page coordinates. Their pen widths are divided by
        // s so they keep the same on-screen thickness at any zoom.
        painter.scale(s, s);
        painter.setBrush(Qt::NoBrush);
        if (m_highlightPage == i) {
            painter.setPen(QPen(QColor(255, 140, 0), 2 / s));
            painter.drawRect(m_highlightRect.adjusted(-2, -2, 2, 2));
        }
        if (!m_selection.isEmpty()) {
            const PreparedPage page = m_report.page(i);
            painter.setPen(QPen(QColor(0, 90, 220), 1.5 / s, Qt::DashLine));
            // Selection entries whose object index is beyond this page's object count are skipped.
            for (const auto &sel : m_selection)
                if (sel.first == i && sel.second < int(page.objects.size()))
                    painter.drawRect(page.objects[size_t(sel.second)].rect);
        }
        painter.restore();
    }
    const int current = currentPage();
    // Emitted only when the current page changes. Because it runs in paint, it catches changes
    // from both scrolling and goToPage.
    if (current != m_lastCurrent) {
        m_lastCurrent = current;
        emit currentPageChanged(current);
    }
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Scroll ranges depend on the viewport size, so they are recomputed after every resize.
    updateScrollBars();
}

void PreviewPageView::scrollContentsBy(int, int)
{
    // Scrolled by the user: the current page is the one at the top quarter of the view.
    if (!m_navigating)
        m_current = pageAt(verticalScrollBar()->value() + viewport()->height() / 4.0);
    viewport()->update();
}

void PreviewPageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms by ×1.25 or ×0.8 per event, and setZoom clamps the result. Since 1.25 ×
        // 0.8 = 1, one step in followed by one step out restores the zoom.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PreviewPageView::selectObject(int page, int object, bool add)
{
    if (!add)
        m_selection.clear();
    // A pair already selected is not added again. Without add, the new pair becomes the only
    // selection.
    if (!m_selection.contains(qMakePair(page, object)))
        m_selection.append(qMakePair(page, object));
    viewport()->update();
    emit selectionChanged();
}

void PreviewPageView::clearSelection()
{
    m_selection.clear();
    viewport()->update();
    emit selectionChanged();
}

void PreviewPageView::setHighlight(int page, const QRectF &rect)
{
    m_highlightPage = page;
    m_highlightRect = rect;
    viewport()->update();
}

void PreviewPageView::mousePressEvent(QMouseEvent *event)
{
    if (!m_selectionMode || event->button() != Qt::LeftButton || pageCount() == 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Converts the click from viewport coordinates to content coordinates by adding the scroll
    // offsets.
    const QPointF content =
        event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int index = pageAt(content.y());
    const QRectF rect = pageRect(index);
    if (!rect.contains(content)) {
        clearSelection();
        return;
    }
    // Dividing by scale() gives page coordinates, the same units as the objects' rects.
    const QPointF onPage = (content - rect.topLeft()) / scale();
    const PreparedPage page = m_report.page(index);
    // The topmost object under the pointer (the last drawn).
    for (int i = int(page.objects.size()) - 1; i >= 0; --i) {
        // Grows each rect by 1 on every side, so zero-width lines can still be hit.
        if (page.objects[size_t(i)].rect.adjusted(-1, -1, 1, 1).contains(onPage)) {
            // Holding Shift adds the object to the selection instead of replacing it.
            selectObject(index, i, event->modifiers() & Qt::ShiftModifier);
            return;
        }
    }
    clearSelection();
}

} // namespace report
