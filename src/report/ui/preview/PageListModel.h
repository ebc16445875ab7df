#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

namespace report
{

class PreviewPageView;

// The pages of the preview as a list: "Página N", with a thumbnail drawn only when the list
// asks for it (visible rows), so long reports list instantly.
class PageListModel : public QAbstractListModel
{
    Q_OBJECT
  public:
    PageListModel(PreviewPageView *view, bool thumbnails, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void reload();

    static constexpr int thumbnailWidth = 120;

  private:
    PreviewPageView *m_view;
    bool m_thumbnails;
    mutable QCache<int, QPixmap> m_cache{300};
};

} // namespace report
