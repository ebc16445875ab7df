/*
 * Prints prepared pages. print builds a high-resolution QPrinter, applies the layout's settings
 * with configure, lets the user change them in a dialog if the settings allow it, and then calls
 * printTo. printTo asks pagesToPrint which pages the printer's final state selects, and paints
 * them one after another with a single PagePainter and QPainter. print resets the error, messages
 * and cancel flag before it starts; printTo alone does not reset them.
 */
#include "report/output/ReportPrinter.h"

#include "report/render/PagePainter.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report
{

ReportPrinter::ReportPrinter(const PreparedReport &report, PrintSettings settings)
    : m_report(report), m_settings(std::move(settings))
{
}

void ReportPrinter::configure(QPrinter &printer) const
{
    if (!m_settings.printer.isEmpty()) {
        // A printer that is not installed is ignored here, so the default printer stays; print
        // reports that as a message.
        if (QPrinterInfo::availablePrinterNames().contains(m_settings.printer))
            printer.setPrinterName(m_settings.printer);
    }
    printer.setCopyCount(qMax(1, m_settings.copies));
    printer.setCollateCopies(m_settings.collate);
    printer.setPageOrder(m_settings.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    if (!m_settings.pageNumbers.isEmpty()) {
        QPageRanges ranges;
        for (const QString &part : m_settings.pageNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Examples: "1-3, 5" adds the ranges 1 to 3 and 5 to 5. "3-1" and non-numbers, which
            // parse as 0, are dropped.
            const QStringList ends = part.trimmed().split(QLatin1Char('-'));
            const int from = ends.value(0).toInt();
            const int to = ends.size() > 1 ? ends.value(1).toInt() : from;
            if (from > 0 && to >= from)
                ranges.addRange(from, to);
        }
        // If every part was dropped, the ranges are empty while PageRange is still set;
        // pagesToPrint then prints all pages.
        printer.setPageRanges(ranges);
        printer.setPrintRange(QPrinter::PageRange);
    }
    // Full page makes painter coordinates start at the paper edge instead of the printable margin.
    printer.setFullPage(true);
}

QList<int> ReportPrinter::pagesToPrint(const QPrinter &printer) const
{
    const int count = m_report.pageCount();
    QList<int> pages;
    for (int i = 0; i < count; ++i) {
        const int number = i + 1;
        if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty() &&
            !printer.pageRanges().contains(number))
            continue;
        // CurrentPage has no current page here and always means the first page.
        if (printer.printRange() == QPrinter::CurrentPage && i != 0)
            continue;
        if (m_settings.pages == PrintSettings::Pages::Odd && number % 2 == 0)
            continue;
        if (m_settings.pages == PrintSettings::Pages::Even && number % 2 == 1)
            continue;
        pages.append(i);
    }
    // Examples: 5 pages, Even and LastPageFirst give page numbers 2 and 4, which become indexes
    // [3, 1].
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

bool ReportPrinter::print(QWidget *parent)
{
    m_cancelled = false;
    m_error.clear();
    m_messages.clear();
    QPrinter printer(QPrinter::HighResolution);
    configure(printer);
    // The warning is only added when output goes to a printer; a PDF file has no printer to miss.
    if (!m_settings.printer.isEmpty() && printer.printerName() != m_settings.printer &&
        m_outputFile.isEmpty())
        m_messages.append(
            QStringLiteral("A impressora \"%1\" do layout não está instalada; usando a impressora padrão")
                .arg(m_settings.printer));
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
    }
    if (m_settings.showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        // The maximum is at least 1, so an empty report still gives the dialog a valid range.
        dialog.setMinMax(1, qMax(1, m_report.pageCount()));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted) {
            m_cancelled = true;
            return false;
        }
    } else if (m_outputFile.isEmpty() && printer.printerName().isEmpty()) {
        m_error = QStringLiteral("Nenhuma impressora disponível");
        return false;
    }
    return printTo(printer);
}

bool ReportPrinter::printTo(QPrinter &printer)
{
    const QList<int> pages = pagesToPrint(printer);
    // An empty selection counts as success and starts no print job.
    if (pages.isEmpty())
        return true;
    // Copies the driver cannot make are made here.
    int copies = 1;
    if (!printer.supportsMultipleCopies()) {
        copies = printer.copyCount();
        printer.setCopyCount(1);
    }
    const bool collate = printer.collateCopies();
    QList<int> sequence;
    // Examples: pages [0, 1] with 2 copies give 0,1,0,1 when collated and 0,0,1,1 when not. When
    // the driver makes the copies, copies stays 1 and the sequence is the page list.
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (int p : pages)
            for (int k = 0; k < (collate ? 1 : copies); ++k)
                sequence.append(p);

    PagePainter pagePainter;
    QPainter painter;
    bool first = true;
    for (int index : sequence) {
        const PreparedPage page = m_report.page(index);
        // The paper size is set before begin() or newPage(), so each sheet uses the size of the
        // page drawn on it. Portrait is forced because paperSizeMm already has the orientation
        // applied.
        printer.setPageSize(
            QPageSize(page.paperSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setFullPage(true);
        if (first) {
            if (!painter.begin(&printer)) {
                m_error =
                    QStringLiteral("Não foi possível iniciar a impressão em %1").arg(printer.printerName());
                return false;
            }
            first = false;
        } else if (!printer.newPage()) {
            m_error = QStringLiteral("Falha ao passar para a próxima página");
            // The painter is ended before returning, so the partial job is closed.
            painter.end();
            return false;
        }
        pagePainter.paintOnDevice(painter, page);
    }
    painter.end();
    // The painter's drawing messages are collected only when every page was printed.
    m_messages += pagePainter.messages();
    return true;
}

} // namespace report
