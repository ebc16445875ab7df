/*
 * Writes prepared pages to a PDF in three stages. QPdfWriter paints every page into a temporary
 * file next to the target. A PdfIncrementalUpdate then completes that file with each page's exact
 * size and the document info. Finally the file is renamed over the target. Any failure or
 * cancellation returns false with m_error set, and the target is not touched.
 */
#include "report/output/PdfExporter.h"

#include "report/output/PdfIncrementalUpdate.h"
#include "report/render/PagePainter.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cstdio>

namespace report
{

PdfExporter::PdfExporter(PdfExportSettings settings) : m_settings(std::move(settings)) {}

bool PdfExporter::exportReport(const PreparedReport &report, const QString &path)
{
    return exportPages(
        report.pageCount(), [&report](int i) { return report.page(i); }, path);
}

static QSizeF paperMmOf(const PreparedPage &page)
{
    const QSizeF mm = page.paperSizeMm;
    // A page without a valid paper size is treated as A4 portrait.
    return mm.width() > 0 && mm.height() > 0 ? mm : QSizeF(210, 297);
}

bool PdfExporter::exportPages(int pageCount, const std::function<PreparedPage(int)> &pageAt,
                              const QString &path)
{
    m_error.clear();
    m_messages.clear();
    m_cancelled = false;
    const QFileInfo target(path);
    // The temporary sits in the target's directory, so the final rename never moves it to another
    // file system. The leading dot keeps it hidden there.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        m_error = QStringLiteral("Não foi possível criar o arquivo temporário em %1: %2")
                      .arg(target.absolutePath(), temp.errorString());
        return false;
    }
    QList<QSizeF> pointSizes; // exact paper of every page; Qt rounds its boxes to whole points
    {
        QPdfWriter writer(&temp);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setResolution(96); // device units = the layout's pixels: no scaling on every object
        writer.setTitle(m_settings.title);
        writer.setCreator(m_settings.creator);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PagePainter pagePainter;
        pagePainter.setDrawBackground(m_settings.background);
        QPainter painter;
        pointSizes.reserve(qMax(1, pageCount));
        // At least one page is written. An empty report becomes one blank A4 page.
        for (int i = 0; i < qMax(1, pageCount); ++i) {
            const PreparedPage page =
                i < pageCount ? pageAt(i) : PreparedPage(); // empty report: one blank A4
            const QSizeF mm = paperMmOf(page);
            writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            // 210 mm × 72 / 25.4 = 595.28 points. These exact sizes are later handed to the update
            // step.
            pointSizes.append(mm * 72.0 / 25.4);
            writer.setPageOrientation(QPageLayout::Portrait); // the paper size has the orientation already
            // The painter can begin only once a page size is set. Later pages need newPage()
            // instead.
            if (i == 0) {
                if (!painter.begin(&writer)) {
                    m_error = QStringLiteral("Não foi possível iniciar o PDF");
                    return false;
                }
            } else {
                writer.newPage();
            }
            pagePainter.paintOnDevice(painter, page);
            // A false return from the progress callback stops the export. The temporary file is
            // deleted when it goes out of scope, and the target is left untouched.
            if (m_progress && !m_progress(i + 1, pageCount)) {
                m_cancelled = true;
                painter.end();
                m_error = QStringLiteral("Exportação cancelada");
                return false;
            }
        }
        painter.end();
        m_messages = pagePainter.messages();
    }
    PdfIncrementalUpdate update;
    update.setPageSizes(pointSizes);
    PdfIncrementalUpdate::Info info{m_settings.title, m_settings.author, m_settings.subject,
                                    m_settings.creator, QString()};
    if (!update.apply(temp, info, PdfIncrementalUpdate::ViewerPreferences{})) {
        m_error = QStringLiteral("Falha ao completar o PDF: %1").arg(update.errorString());
        return false;
    }
    temp.close();
    // Replace an existing file of that name without asking (rename is atomic here).
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        m_error = QStringLiteral("Não foi possível gravar %1").arg(path);
        return false;
    }
    // The file now lives under the target name, so the temporary object must not try to remove it.
    temp.setAutoRemove(false);
    // A QTemporaryFile is created readable only by its owner. This widens it to owner read-write
    // and read access for everyone else.
    QFile::setPermissions(target.absoluteFilePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace report
