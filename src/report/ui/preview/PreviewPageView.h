#pragma once

#include "report/prepared/PreparedReport.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QSet>
#include <memory>

namespace report
{

class PagePainter;

// The pages of a prepared report one under the other, drawn only when they come into view
// (a few rendered pages are kept), so previews of thousands of pages open at once. Pages
// are assumed to share the first page's size until they are drawn. Clicking an object in
// selection mode selects it; found text is outlined.
class PreviewPageView : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    explicit PreviewPageView(PreparedReport &report, QWidget *parent = nullptr);
    ~PreviewPageView() override;

    void reload(); // after the report's pages changed

    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // 1.0 = real size on screen

    int pageCount() const;
    int currentPage() const; // the page at the middle of the view
    void goToPage(int index);

    void setSelectionMode(bool on) { m_selectionMode = on; }
    bool selectionMode() const { return m_selectionMode; }
    // Selected objects: (page, object index) pairs.
    QList<QPair<int, int>> selection() const { return m_selection; }
    void selectObject(int page, int object, bool add = false);
    void clearSelection();

    void setHighlight(int page, const QRectF &rect); // a found object, in page pixels
    QImage renderPage(int index, double scale);      // page image at scale x 96 dpi
    QStringList messages() const;                    // drawing problems

    int pagesRendered() const { return m_rendered; } // how many page renders so far

  signals:
    void currentPageChanged(int index);
    void selectionChanged();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    double scale() const;             // screen pixels per page pixel
    QRectF pageRect(int index) const; // in content coordinates
    int pageAt(double contentY) const;
    void updateScrollBars();

    PreparedReport &m_report;
    std::unique_ptr<PagePainter> m_painter;
    QSizeF m_pageSize; // 96-dpi pixels, from the first page
    double m_zoom = 1.0;
    static constexpr int gap = 12;
    QCache<int, QImage> m_images{24};
    double m_imagesScale = 0;
    bool m_selectionMode = false;
    QList<QPair<int, int>> m_selection;
    int m_highlightPage = -1;
    QRectF m_highlightRect;
    int m_lastCurrent = -1;
    int m_current = 0; // set by navigation, followed by scrolling
    bool m_navigating = false;
    int m_rendered = 0;
};

} // namespace report
