/*
 * Presents the preview's pages as a flat list with one row per page that PreviewPageView reports.
 * Thumbnails are rendered lazily in data() the first time a row's decoration is requested, then
 * kept in a per-row cache. reload() must be called whenever the view's pages change: it drops the
 * cached pixmaps and resets the model so the row count is read again.
 */
#include "report/ui/preview/PageListModel.h"

#include "report/ui/preview/PreviewPageView.h"

namespace report
{

PageListModel::PageListModel(PreviewPageView *view, bool thumbnails, QObject *parent)
    : QAbstractListModel(parent), m_view(view), m_thumbnails(thumbnails)
{
}

int PageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view->pageCount();
}

QVariant PageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return QStringLiteral("Página %1").arg(index.row() + 1);
    if (role == Qt::DecorationRole && m_thumbnails) {
        // Returns a copy on a cache hit. The cache owns the pixmaps and evicts the least recently
        // used ones beyond 300 entries, since each costs 1.
        if (QPixmap *hit = m_cache.object(index.row()))
            return *hit;
        // Renders the page at 0.15 scale, then scales it smoothly to exactly thumbnailWidth pixels
        // wide.
        const QImage first = m_view->renderPage(index.row(), 0.15);
        const QImage scaled = first.scaledToWidth(thumbnailWidth, Qt::SmoothTransformation);
        auto *pixmap = new QPixmap(QPixmap::fromImage(scaled));
        m_cache.insert(index.row(), pixmap);
        return *pixmap;
    }
    return {};
}

void PageListModel::reload()
{
    beginResetModel();
    m_cache.clear();
    endResetModel();
}

} // namespace report
