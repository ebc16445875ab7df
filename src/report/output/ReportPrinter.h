#pragma once

#include "report/document/PrintSettings.h"
#include "report/prepared/PreparedReport.h"

#include <QStringList>

class QPrinter;
class QWidget;

namespace report
{

// Prints prepared pages. The layout's print settings are applied over the print dialog's
// defaults (the system's default printer, one copy, collated, all pages); the dialog is
// shown unless the settings turn it off, and cancelling it prints nothing. Each page goes
// out at its own paper size, drawn by the same painter as the preview and the PDF.
class ReportPrinter
{
  public:
    ReportPrinter(const PreparedReport &report, PrintSettings settings);

    // False when cancelled (cancelled() is then true) or when printing failed.
    bool print(QWidget *parent = nullptr);
    // Prints to a printer already set up (by a dialog or by a test), without asking.
    bool printTo(QPrinter &printer);

    // The layout's settings on a printer: stored printer (when installed), copies, collation, pages.
    void configure(QPrinter &printer) const;
    // Pages to print, 0-based, in order, from the printer's page ranges and the settings.
    QList<int> pagesToPrint(const QPrinter &printer) const;

    // Prints into a PDF file instead of a printer (no dialog); for tests and headless use.
    void setOutputFileName(const QString &path) { m_outputFile = path; }

    bool cancelled() const { return m_cancelled; }
    QString errorString() const { return m_error; }
    QStringList messages() const { return m_messages; }

  private:
    const PreparedReport &m_report;
    PrintSettings m_settings;
    QString m_outputFile;
    bool m_cancelled = false;
    QString m_error;
    QStringList m_messages;
};

} // namespace report
