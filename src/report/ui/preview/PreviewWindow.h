#pragma once

#include "report/prepared/PreparedReport.h"

#include <QDialog>
#include <QMarginsF>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QSpinBox;
class QComboBox;
class QTabWidget;
class QToolBar;
class QSplitter;

namespace report
{

class PageListModel;
class PreviewPageView;

// The preview of prepared pages: print, open and save a prepared report, PDF export (in the
// save menu and as a one-click button), zoom, full screen, find text, outline and page
// thumbnails, page setup, first / previous / next / last page, copy and selection, close.
// Modal and maximised by the caller; opens at 100 %.
class PreviewWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit PreviewWindow(PreparedReport &report, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // What the report object does for the window.
    void setPrintHandler(std::function<void()> handler) { m_print = std::move(handler); }
    // Page setup: current margins (mm) and orientation, and a handler that prepares again.
    void setPageSetup(const QMarginsF &margins, bool landscape,
                      std::function<bool(const QMarginsF &, bool)> handler);
    void setPdfTitle(const QString &title) { m_pdfTitle = title; }

    PreviewPageView *pageView() const { return m_view; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &objectName) const; // the toolbar's actions by name

    int currentPage() const;
    void goToPage(int index);
    void setZoom(double zoom);
    double zoom() const;

    // Finds the next object whose text contains `text` (case-insensitive), from the current
    // find position, across all pages; false when there is none.
    bool findNext(const QString &text);

    bool exportPdf(const QString &path); // with a progress dialog
    bool savePrepared(const QString &path);
    bool openPrepared(const QString &path);
    void copySelection(); // selected objects' text, or the current page as an image

    void reload(); // after the pages changed

  private:
    void buildToolBar();
    QAction *addAction(const QString &name, const QString &text, const QString &icon, const QKeySequence &key,
                       void (PreviewWindow::*slot)());
    void updateState();
    void showProblems();
    void exportPdfAsk();
    void savePreparedAsk();
    void openPreparedAsk();
    void pageSetupAsk();
    void toggleFullScreen();
    void toggleFind();
    void findFromBar();

    PreparedReport &m_report;
    PreviewPageView *m_view;
    QToolBar *m_toolBar;
    QSplitter *m_splitter;
    QTabWidget *m_side;
    PageListModel *m_thumbnails, *m_outline;
    QListView *m_thumbnailList, *m_outlineList;
    QSpinBox *m_pageBox;
    QLabel *m_pageCountLabel, *m_problems;
    QComboBox *m_zoomBox;
    QWidget *m_findBar;
    QLineEdit *m_findEdit;
    std::function<void()> m_print;
    std::function<bool(const QMarginsF &, bool)> m_pageSetup;
    QMarginsF m_margins;
    bool m_landscape = false;
    QString m_pdfTitle;
    int m_findPage = 0, m_findObject = -1;
};

} // namespace report
