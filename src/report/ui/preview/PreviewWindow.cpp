/*
 * Builds the preview dialog around a PreviewPageView and keeps its toolbar, page box, zoom box and
 * problem line in step with the view. Toolbar actions are made by addAction and found again by
 * object name through action(), so updateState can only run once buildToolBar has created them.
 * Navigation and zoom go through goToPage and setZoom, which forward to the view and then refresh
 * the controls; the view's currentPageChanged signal refreshes them as well. Text search keeps a
 * page/object cursor that reload resets, while printing and page setup call handlers the caller
 * supplies.
 */
#include "report/ui/preview/PreviewWindow.h"

#include "report/output/PdfExporter.h"
#include "report/ui/preview/PageListModel.h"
#include "report/ui/preview/PageSetupDialog.h"
#include "report/ui/preview/PreviewPageView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report
{

namespace
{
// Zoom levels in percent, in ascending order: the zoom-in and zoom-out handlers rely on that order
// to find the next larger or smaller step.
const QList<int> zoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};
const QString preparedFilter = QStringLiteral("Relatório preparado (*.tgp)");
const QString pdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");
} // namespace

// The view is created first because both page list models are built on it; it is only placed into
// the splitter further down, after the side panel.
PreviewWindow::PreviewWindow(PreparedReport &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Visualização"));
    // Adds minimise/maximise and close buttons to the dialog's title bar, which toggleFullScreen
    // relies on when it leaves full screen by maximising.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_view = new PreviewPageView(report, this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(20, 20));
    layout->addWidget(m_toolBar);

    // Find bar, hidden until "Localizar".
    m_findBar = new QWidget(this);
    auto *findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(6, 3, 6, 3);
    findLayout->addWidget(new QLabel(QStringLiteral("Localizar:"), m_findBar));
    m_findEdit = new QLineEdit(m_findBar);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    findLayout->addWidget(m_findEdit, 1);
    auto *findButton = new QPushButton(QStringLiteral("Localizar próxima"), m_findBar);
    findLayout->addWidget(findButton);
    m_findBar->hide();
    layout->addWidget(m_findBar);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &PreviewWindow::findFromBar);
    connect(findButton, &QPushButton::clicked, this, &PreviewWindow::findFromBar);

    m_splitter = new QSplitter(this);
    m_side = new QTabWidget(m_splitter);
    // The same model class serves both tabs; the bool argument tells the outline (false) apart
    // from the thumbnails (true).
    m_outline = new PageListModel(m_view, false, this);
    m_thumbnails = new PageListModel(m_view, true, this);
    m_outlineList = new QListView(m_side);
    m_outlineList->setModel(m_outline);
    m_outlineList->setUniformItemSizes(true);
    m_thumbnailList = new QListView(m_side);
    m_thumbnailList->setModel(m_thumbnails);
    m_thumbnailList->setUniformItemSizes(true);
    // Thumbnail icons are given a 2:3 width-to-height box, e.g. a width of 100 gives 100 x 150.
    m_thumbnailList->setIconSize(QSize(PageListModel::thumbnailWidth, PageListModel::thumbnailWidth * 3 / 2));
    m_thumbnailList->setSpacing(4);
    m_side->addTab(m_outlineList, QStringLiteral("Estrutura"));
    m_side->addTab(m_thumbnailList, QStringLiteral("Miniaturas"));
    m_side->setMinimumWidth(170);
    // The side panel stays hidden until the checkable "outline" action is toggled on, which
    // connects straight to its setVisible.
    m_side->hide();
    m_splitter->addWidget(m_side);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);
    // In both lists a row number is taken as the page index, so clicking row 4 goes to the fifth
    // page.
    for (QListView *list : {m_outlineList, m_thumbnailList})
        connect(list, &QListView::clicked, this, [this](const QModelIndex &i) { goToPage(i.row()); });

    m_problems = new QLabel(this);
    m_problems->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 3px 6px; }"));
    m_problems->hide();
    layout->addWidget(m_problems);

    // Must come before the final updateState call, which looks up navigation actions by name and
    // dereferences them.
    buildToolBar();
    // A page change also refreshes the problem line, since problems can appear as newly visible
    // pages are drawn.
    connect(m_view, &PreviewPageView::currentPageChanged, this, [this] {
        updateState();
        showProblems();
    });
    resize(1000, 760);
    updateState();
}

PreviewWindow::~PreviewWindow() = default;

// Creates a toolbar action whose object name is the key used by action(); the text doubles as the
// tooltip, and empty icon or key arguments are skipped. With a null slot the caller connects the
// returned action itself.
QAction *PreviewWindow::addAction(const QString &name, const QString &text, const QString &icon,
                                  const QKeySequence &key, void (PreviewWindow::*slot)())
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    a->setToolTip(text);
    if (!icon.isEmpty())
        a->setIcon(QIcon::fromTheme(icon));
    if (!key.isEmpty())
        a->setShortcut(key);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    m_toolBar->addAction(a);
    return a;
}

void PreviewWindow::buildToolBar()
{
    QStyle *st = style();
    // Printing has no slot of its own: it runs the caller's print handler, if one was set, and
    // then shows any drawing problems the print produced.
    QAction *print = addAction(QStringLiteral("print"), QStringLiteral("Imprimir"),
                               QStringLiteral("document-print"), QKeySequence::Print, nullptr);
    connect(print, &QAction::triggered, this, [this] {
        if (m_print)
            m_print();
        showProblems();
    });
    QAction *open = addAction(QStringLiteral("open"), QStringLiteral("Abrir relatório preparado"), {},
                              QKeySequence::Open, &PreviewWindow::openPreparedAsk);
    open->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));

    // Save menu: the prepared report, or PDF (the one export format).
    auto *saveMenu = new QMenu(this);
    QAction *savePrepared = saveMenu->addAction(QStringLiteral("Salvar relatório preparado..."));
    savePrepared->setObjectName(QStringLiteral("savePrepared"));
    connect(savePrepared, &QAction::triggered, this, &PreviewWindow::savePreparedAsk);
    QAction *exportMenuPdf = saveMenu->addAction(QStringLiteral("Exportar para PDF..."));
    exportMenuPdf->setObjectName(QStringLiteral("exportMenuPdf"));
    connect(exportMenuPdf, &QAction::triggered, this, &PreviewWindow::exportPdfAsk);
    auto *saveButton = new QToolButton(this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    saveButton->setToolTip(QStringLiteral("Salvar"));
    saveButton->setMenu(saveMenu);
    saveButton->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addWidget(saveButton);
    addAction(QStringLiteral("exportPdf"), QStringLiteral("Exportar para PDF"), {}, {},
              &PreviewWindow::exportPdfAsk)
        ->setText(QStringLiteral("PDF"));
    m_toolBar->addSeparator();

    addAction(QStringLiteral("zoomOut"), QStringLiteral("Diminuir zoom"), QStringLiteral("zoom-out"),
              QKeySequence::ZoomOut, nullptr)
        ->setText(QStringLiteral("−"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    for (int z : zoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_toolBar->addWidget(m_zoomBox);
    addAction(QStringLiteral("zoomIn"), QStringLiteral("Aumentar zoom"), QStringLiteral("zoom-in"),
              QKeySequence::ZoomIn, nullptr)
        ->setText(QStringLiteral("+"));
    // Picks the first step above the current rounded percentage, e.g. 110 % goes to 125 %; at 400
    // % or more nothing changes.
    connect(action(QStringLiteral("zoomIn")), &QAction::triggered, this, [this] {
        const int z = qRound(zoom() * 100);
        for (int step : zoomSteps)
            if (step > z)
                return setZoom(step / 100.0);
    });
    // Walks the steps from the top down and takes the first one below the current percentage, e.g.
    // 110 % goes to 100 %; at 25 % or less nothing changes.
    connect(action(QStringLiteral("zoomOut")), &QAction::triggered, this, [this] {
        const int z = qRound(zoom() * 100);
        for (auto it = zoomSteps.crbegin(); it != zoomSteps.crend(); ++it)
            if (*it < z)
                return setZoom(*it / 100.0);
    });
    // Each combo item holds its percentage as item data, so index i maps straight to a zoom
    // factor.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toInt() / 100.0); });
    addAction(QStringLiteral("fullScreen"), QStringLiteral("Tela cheia"), {}, QKeySequence::FullScreen,
              &PreviewWindow::toggleFullScreen)
        ->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_toolBar->addSeparator();

    addAction(QStringLiteral("find"), QStringLiteral("Localizar texto"), QStringLiteral("edit-find"),
              QKeySequence::Find, &PreviewWindow::toggleFind)
        ->setText(QStringLiteral("Localizar"));
    QAction *outline =
        addAction(QStringLiteral("outline"), QStringLiteral("Estrutura e miniaturas"), {}, {}, nullptr);
    outline->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    outline->setCheckable(true);
    connect(outline, &QAction::toggled, m_side, &QWidget::setVisible);
    addAction(QStringLiteral("pageSetup"), QStringLiteral("Configurar página (margens)"), {}, {},
              &PreviewWindow::pageSetupAsk)
        ->setText(QStringLiteral("Margens"));
    m_toolBar->addSeparator();

    addAction(QStringLiteral("firstPage"), QStringLiteral("Primeira página"), {},
              QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr)
        ->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
    addAction(QStringLiteral("previousPage"), QStringLiteral("Página anterior"), {},
              QKeySequence(Qt::Key_PageUp), nullptr)
        ->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setToolTip(QStringLiteral("Página"));
    m_toolBar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(this);
    m_toolBar->addWidget(m_pageCountLabel);
    addAction(QStringLiteral("nextPage"), QStringLiteral("Próxima página"), {},
              QKeySequence(Qt::Key_PageDown), nullptr)
        ->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
    addAction(QStringLiteral("lastPage"), QStringLiteral("Última página"), {},
              QKeySequence(Qt::CTRL | Qt::Key_End), nullptr)
        ->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
    connect(action(QStringLiteral("firstPage")), &QAction::triggered, this, [this] { goToPage(0); });
    // Previous and next may ask for index -1 or pageCount; updateState disables these actions at
    // the first and last page.
    connect(action(QStringLiteral("previousPage")), &QAction::triggered, this,
            [this] { goToPage(currentPage() - 1); });
    connect(action(QStringLiteral("nextPage")), &QAction::triggered, this,
            [this] { goToPage(currentPage() + 1); });
    connect(action(QStringLiteral("lastPage")), &QAction::triggered, this,
            [this] { goToPage(m_view->pageCount() - 1); });
    // The page box is 1-based while the view counts pages from 0.
    connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { goToPage(m_pageBox->value() - 1); });
    m_toolBar->addSeparator();

    QAction *select =
        addAction(QStringLiteral("selection"), QStringLiteral("Selecionar objetos"), {}, {}, nullptr);
    select->setText(QStringLiteral("Selecionar"));
    select->setCheckable(true);
    // Turning selection mode off also clears whatever was selected.
    connect(select, &QAction::toggled, this, [this](bool on) {
        m_view->setSelectionMode(on);
        if (!on)
            m_view->clearSelection();
    });
    addAction(QStringLiteral("copy"), QStringLiteral("Copiar"), QStringLiteral("edit-copy"),
              QKeySequence::Copy, &PreviewWindow::copySelection)
        ->setText(QStringLiteral("Copiar"));
    m_toolBar->addSeparator();
    addAction(QStringLiteral("close"), QStringLiteral("Fechar"), {}, {}, nullptr)
        ->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    connect(action(QStringLiteral("close")), &QAction::triggered, this, &QDialog::reject);
}

// Searches children recursively, so the save menu's actions (children of the menu) are found too;
// returns null when no action has that name.
QAction *PreviewWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// Stores the values the page setup dialog starts from, and the handler pageSetupAsk calls with the
// user's choice.
void PreviewWindow::setPageSetup(const QMarginsF &margins, bool landscape,
                                 std::function<bool(const QMarginsF &, bool)> handler)
{
    m_margins = margins;
    m_landscape = landscape;
    m_pageSetup = std::move(handler);
}

int PreviewWindow::currentPage() const
{
    return m_view->currentPage();
}

// The controls are refreshed at once rather than waiting on the view's signal.
void PreviewWindow::goToPage(int index)
{
    m_view->goToPage(index);
    updateState();
}

void PreviewWindow::setZoom(double zoom)
{
    m_view->setZoom(zoom);
    updateState();
}

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

// Brings the page box, page count label, navigation buttons and zoom box in line with the view.
// With no pages the box range becomes 0..1 and all four navigation actions are disabled, because
// current (0) is neither above 0 nor below count - 1 (-1).
void PreviewWindow::updateState()
{
    const int count = m_view->pageCount();
    const int current = m_view->currentPage();
    m_pageBox->setRange(count > 0 ? 1 : 0, qMax(1, count));
    m_pageBox->setValue(current + 1);
    m_pageCountLabel->setText(QStringLiteral(" de %1 ").arg(count));
    action(QStringLiteral("firstPage"))->setEnabled(current > 0);
    action(QStringLiteral("previousPage"))->setEnabled(current > 0);
    action(QStringLiteral("nextPage"))->setEnabled(current < count - 1);
    action(QStringLiteral("lastPage"))->setEnabled(current < count - 1);
    // A zoom that is not one of the steps, e.g. 110 %, is not found among the item data (findData
    // gives -1) and falls to the text branch.
    const int z = qRound(zoom() * 100);
    const int i = m_zoomBox->findData(z);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    else
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(z));
}

// Shows the first drawing problem with a count of the rest, e.g. three messages give "Problemas:
// <first> (e mais 2)", and puts every message in the tooltip; with none the line is hidden.
void PreviewWindow::showProblems()
{
    const QStringList problems = m_view->messages();
    m_problems->setVisible(!problems.isEmpty());
    if (!problems.isEmpty()) {
        m_problems->setText(
            QStringLiteral("Problemas: %1").arg(problems.first()) +
            (problems.size() > 1 ? QStringLiteral(" (e mais %1)").arg(problems.size() - 1) : QString()));
        m_problems->setToolTip(problems.join(QLatin1Char('\n')));
    }
}

// Besides the view and both lists, the find cursor goes back to before page 0's first object, so
// the next search starts from the beginning.
void PreviewWindow::reload()
{
    m_view->reload();
    m_thumbnails->reload();
    m_outline->reload();
    m_findPage = 0;
    m_findObject = -1;
    updateState();
}

// Returns true and moves the cursor at the first object on or after the cursor whose text holds
// the search text.
bool PreviewWindow::findNext(const QString &text)
{
    const int count = m_view->pageCount();
    if (text.isEmpty() || count == 0)
        return false;
    // From just after the last match, through every page once (wrapping round).
    for (int step = 0; step <= count; ++step) {
        const int pageIndex = (m_findPage + step) % count;
        const PreparedPage page = m_report.page(pageIndex);
        const int from = step == 0 ? m_findObject + 1 : 0;
        for (int i = from; i < int(page.objects.size()); ++i) {
            if (page.objects[size_t(i)].text.contains(text, Qt::CaseInsensitive)) {
                m_findPage = pageIndex;
                m_findObject = i;
                m_view->setHighlight(pageIndex, page.objects[size_t(i)].rect);
                // The highlight is set even when no page change is needed; the view scrolls only
                // when the match is on another page.
                if (pageIndex != currentPage())
                    goToPage(pageIndex);
                return true;
            }
        }
    }
    // On a miss the cursor is left where it was.
    return false;
}

void PreviewWindow::findFromBar()
{
    if (!findNext(m_findEdit->text()))
        QMessageBox::information(this, QStringLiteral("Localizar"),
                                 QStringLiteral("Texto não encontrado: \"%1\"").arg(m_findEdit->text()));
}

void PreviewWindow::toggleFind()
{
    m_findBar->setVisible(!m_findBar->isVisible());
    if (m_findBar->isVisible())
        m_findEdit->setFocus();
}

// Leaving full screen always ends maximised rather than in whatever size the window had before.
void PreviewWindow::toggleFullScreen()
{
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

bool PreviewWindow::exportPdf(const QString &path)
{
    PdfExportSettings settings;
    settings.title = m_pdfTitle;
    PdfExporter exporter(settings);
    // The progress range runs over the report's pages, and nothing is shown for exports that end
    // within 300 ms.
    QProgressDialog progress(QStringLiteral("Exportando para PDF..."), QStringLiteral("Cancelar"), 0,
                             m_report.pageCount(), this);
    progress.setWindowTitle(QStringLiteral("Exportar para PDF"));
    progress.setMinimumDuration(300);
    // The callback moves the bar and answers false once Cancel was pressed.
    exporter.setProgress([&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    const bool ok = exporter.exportReport(m_report, path);
    // The progress dialog is closed before any error box opens.
    progress.reset();
    // A cancelled export fails quietly; only other failures show the exporter's error text.
    if (!ok && !exporter.cancelled())
        QMessageBox::critical(this, QStringLiteral("Exportar para PDF"), exporter.errorString());
    return ok;
}

void PreviewWindow::exportPdfAsk()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar para PDF"), QString(),
                                                      pdfFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        exportPdf(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path
                                                                            : path + QStringLiteral(".pdf"));
}

bool PreviewWindow::savePrepared(const QString &path)
{
    QString error;
    if (m_report.saveToFile(path, &error))
        return true;
    QMessageBox::critical(this, QStringLiteral("Salvar"), error);
    return false;
}

void PreviewWindow::savePreparedAsk()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório preparado"),
                                                      QString(), preparedFilter);
    if (!path.isEmpty())
        savePrepared(
            path.endsWith(QLatin1String(".tgp"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".tgp"));
}

bool PreviewWindow::openPrepared(const QString &path)
{
    QString error;
    // reload runs whatever the result, so the view, the lists and the find cursor follow whatever
    // the report holds after the load attempt.
    const bool ok = m_report.loadFromFile(path, &error);
    reload();
    if (!ok)
        QMessageBox::critical(this, QStringLiteral("Abrir"), error);
    return ok;
}

void PreviewWindow::openPreparedAsk()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir relatório preparado"),
                                                      QString(), preparedFilter);
    if (!path.isEmpty())
        openPrepared(path);
}

// Does nothing until setPageSetup has supplied a handler.
void PreviewWindow::pageSetupAsk()
{
    if (!m_pageSetup)
        return;
    PageSetupDialog dialog(m_margins, m_landscape, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_margins = dialog.margins();
    m_landscape = dialog.landscape();
    // The page is noted before the handler prepares the report again and reload runs, then
    // revisited, so the user stays on the same page number.
    const int page = currentPage();
    m_pageSetup(m_margins, m_landscape);
    reload();
    goToPage(page);
}

void PreviewWindow::copySelection()
{
    const auto selection = m_view->selection();
    // The clipboard takes ownership of this object through setMimeData.
    auto *mime = new QMimeData;
    if (!selection.isEmpty()) {
        QStringList texts;
        int loadedIndex = -1;
        PreparedPage page;
        // A page is fetched again only when the page index changes from the previous entry, so
        // runs of selections on one page share a single fetch; object indexes beyond the page's
        // objects are skipped.
        for (const auto &sel : selection) {
            if (sel.first != loadedIndex) {
                page = m_report.page(sel.first);
                loadedIndex = sel.first;
            }
            if (sel.second < int(page.objects.size()))
                texts.append(page.objects[size_t(sel.second)].text);
        }
        mime->setText(texts.join(QLatin1Char('\n')));
    } else if (m_view->pageCount() > 0) {
        // With nothing selected, the current page is copied as an image at twice 96 dpi; with no
        // pages at all an empty mime object is still put on the clipboard.
        mime->setImageData(m_view->renderPage(currentPage(), 2.0));
    }
    QApplication::clipboard()->setMimeData(mime);
}

} // namespace report
