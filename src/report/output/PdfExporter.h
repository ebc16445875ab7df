#pragma once

#include "report/prepared/PreparedReport.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace report
{

// What the PDF carries besides the pages.
struct PdfExportSettings {
    QString title;
    QString author = QStringLiteral("FastReport");
    QString subject = QStringLiteral("FastReport PDF export");
    QString creator = QStringLiteral("Tagmira");
    bool background = false; // page colours are not exported
};

// Writes prepared pages to a PDF 1.7 file: one page per prepared page at its exact paper
// size, fonts embedded, barcodes and lines as vectors. Pages are drawn one at a time
// (page i is read, drawn and dropped) into a temporary file beside the target, which then
// replaces the target (an existing file is overwritten without asking).
class PdfExporter
{
  public:
    explicit PdfExporter(PdfExportSettings settings = {});

    // Called after each page with (pages done, page count); returning false cancels.
    void setProgress(std::function<bool(int, int)> progress) { m_progress = std::move(progress); }

    bool exportReport(const PreparedReport &report, const QString &path);
    bool exportPages(int pageCount, const std::function<PreparedPage(int)> &pageAt, const QString &path);

    QString errorString() const { return m_error; }
    QStringList messages() const { return m_messages; } // drawing problems (bad barcode data...)
    bool cancelled() const { return m_cancelled; }

  private:
    PdfExportSettings m_settings;
    std::function<bool(int, int)> m_progress;
    QString m_error;
    QStringList m_messages;
    bool m_cancelled = false;
};

} // namespace report
