// The outputs of the report object: preview, print and PDF export of the prepared pages.
#include "report/Report.h"
#include "report/output/PdfExporter.h"
#include "report/output/ReportPrinter.h"
#include "report/render/ObjectStyle.h"
#include "report/ui/preview/PreviewPageView.h"
#include "report/ui/preview/PreviewWindow.h"

#include <QApplication>
#include <QProgressDialog>

namespace report
{

namespace
{

// Only the direct children of class TfrxReportPage, in document order; the data page and other
// children are skipped.
std::vector<ReportElement *> layoutPages(ReportElement &root)
{
    std::vector<ReportElement *> pages;
    for (const auto &child : root.children())
        if (child->className() == QLatin1String("TfrxReportPage"))
            pages.push_back(child.get());
    return pages;
}

// Up to 10 significant digits without trailing zeros: 12.5 gives "12.5" and 10.0 gives "10".
QString mmText(double mm)
{
    return QString::number(mm, 'g', 10);
}

} // namespace

void Report::showPreparedReport(QWidget *parent)
{
    // The window shows the prepared pages by reference, so preparing again inside page setup
    // changes what it displays.
    PreviewWindow window(preparedPages(), parent);
    window.setPdfTitle(document().attribute(QStringLiteral("ReportOptions.Name")));
    // Printing from the preview prints the same prepared pages, with the preview window as the
    // dialog's parent.
    window.setPrintHandler([this, &window] { print(&window); });

    // Page setup changes the layout's pages, then prepares again.
    const auto pages = layoutPages(document());
    // The dialog starts from the margins and orientation of the first report page only; the
    // callback then applies the choice to every page.
    if (!pages.empty()) {
        const ReportElement &first = *pages.front();
        const QMarginsF margins(style::number(first, QStringLiteral("LeftMargin"), 10),
                                style::number(first, QStringLiteral("TopMargin"), 10),
                                style::number(first, QStringLiteral("RightMargin"), 10),
                                style::number(first, QStringLiteral("BottomMargin"), 10));
        const bool landscape = first.attribute(QStringLiteral("Orientation")) == QLatin1String("poLandscape");
        window.setPageSetup(margins, landscape, [this](const QMarginsF &m, bool toLandscape) {
            for (ReportElement *page : layoutPages(document())) {
                page->setAttribute(QStringLiteral("LeftMargin"), mmText(m.left()));
                page->setAttribute(QStringLiteral("TopMargin"), mmText(m.top()));
                page->setAttribute(QStringLiteral("RightMargin"), mmText(m.right()));
                page->setAttribute(QStringLiteral("BottomMargin"), mmText(m.bottom()));
                // Each page is checked on its own, so a page already in the chosen orientation
                // keeps its paper; for example 210 by 297 turned landscape becomes 297 by 210 with
                // Orientation poLandscape, and turning back removes the attribute, since its
                // absence means portrait.
                const bool wasLandscape =
                    page->attribute(QStringLiteral("Orientation")) == QLatin1String("poLandscape");
                if (wasLandscape != toLandscape) {
                    // The stored paper is already oriented: swap it.
                    const QString w = page->attribute(QStringLiteral("PaperWidth"));
                    page->setAttribute(QStringLiteral("PaperWidth"),
                                       page->attribute(QStringLiteral("PaperHeight")));
                    page->setAttribute(QStringLiteral("PaperHeight"), w);
                    if (toLandscape)
                        page->setAttribute(QStringLiteral("Orientation"), QStringLiteral("poLandscape"));
                    else
                        page->removeAttribute(QStringLiteral("Orientation"));
                }
            }
            // Preparing again regenerates the pages the window shows; its result tells the window
            // whether that succeeded.
            return prepareReport();
        });
    }
    window.setWindowState(Qt::WindowMaximized);
    // exec blocks until the window closes; the page view's problems are then shown together in one
    // box.
    window.exec();
    reportMessages(window.pageView()->messages(), parent);
}

bool Report::print(QWidget *parent)
{
    ReportPrinter printer(preparedPages(), printSettings());
    const bool ok = printer.print(parent);
    QStringList problems = printer.messages();
    // A print the user cancelled is not an error: no message is added, though false is still
    // returned.
    if (!ok && !printer.cancelled())
        problems.prepend(QStringLiteral("Erro ao imprimir: %1").arg(printer.errorString()));
    reportMessages(problems, parent);
    return ok;
}

bool Report::exportToPdf(const QString &path, QWidget *progressParent)
{
    PdfExportSettings settings;
    settings.title = document().attribute(QStringLiteral("ReportOptions.Name"));
    PdfExporter exporter(settings);
    std::unique_ptr<QProgressDialog> progress;
    // The progress dialog exists only with a parent; its range runs from 0 to the page count, and
    // the callback answers false once Cancel is pressed.
    if (progressParent) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Exportando para PDF..."),
                                                     QStringLiteral("Cancelar"), 0,
                                                     preparedPages().pageCount(), progressParent);
        progress->setWindowTitle(QStringLiteral("Exportar para PDF"));
        // The dialog shows only when the export runs longer than 300 ms, so short exports open no
        // window.
        progress->setMinimumDuration(300);
        exporter.setProgress([&progress](int done, int) {
            progress->setValue(done);
            return !progress->wasCanceled();
        });
    }
    const bool ok = exporter.exportReport(preparedPages(), path);
    QStringList problems = exporter.messages();
    // As with printing, a cancelled export adds no error text but still returns false.
    if (!ok && !exporter.cancelled())
        problems.prepend(exporter.errorString());
    reportMessages(problems, progressParent);
    return ok;
}

} // namespace report
