/*
 * Holds one layout tree with its document format and print settings, the registered datasets, and
 * the pages prepared from them, all kept in a private Impl. Loading parses bytes through
 * LayoutReader and replaces the layout, format and print settings together; on failure it resets
 * to a new empty layout and reports the reader's error instead. prepareReport gives ReportEngine a
 * snapshot of the layout and the dataset list, and the engine fills the prepared pages. For an
 * inherited layout, the snapshot is first merged with a parent file, found relative to the folder
 * of the file loaded last. Problems from loading and preparing build up in messages and, when
 * messages are shown, appear in one warning box.
 */
#include "report/Report.h"

#include "report/document/LayoutReader.h"
#include "report/document/LayoutWriter.h"
#include "report/engine/InheritedLayout.h"
#include "report/engine/LayoutReferences.h"
#include "report/engine/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace report
{

namespace
{

// A new layout: the designer's defaults (A4 portrait, 10 mm margins, Pascal script).
ReportElementPtr emptyLayout()
{
    // Report-wide options live as flat attributes on the root, with dotted names for nested
    // options; these are the values a fresh layout starts from.
    auto root = std::make_shared<ReportElement>(QStringLiteral("TfrxReport"));
    root->setAttribute(QStringLiteral("Version"), QStringLiteral("6.9.14"));
    root->setAttribute(QStringLiteral("DotMatrixReport"), QStringLiteral("False"));
    root->setAttribute(QStringLiteral("PreviewOptions.Buttons"), QStringLiteral("4095"));
    root->setAttribute(QStringLiteral("PreviewOptions.Zoom"), QStringLiteral("1"));
    root->setAttribute(QStringLiteral("PrintOptions.Printer"), QStringLiteral("Default"));
    root->setAttribute(QStringLiteral("PrintOptions.PrintOnSheet"), QStringLiteral("0"));
    root->setAttribute(QStringLiteral("ScriptLanguage"), QStringLiteral("PascalScript"));
    root->setAttribute(QStringLiteral("ScriptText.Text"), QStringLiteral("begin\r\n\r\nend."));
    // One data page and one report page; only children of class TfrxReportPage count as pages for
    // the outputs.
    auto data = std::make_shared<ReportElement>(QStringLiteral("TfrxDataPage"));
    for (const auto &[name, value] :
         {std::pair{"Name", "Data"}, {"Height", "1000"}, {"Left", "0"}, {"Top", "0"}, {"Width", "1000"}})
        data->setAttribute(QLatin1String(name), QLatin1String(value));
    root->appendChild(data);
    auto page = std::make_shared<ReportElement>(QStringLiteral("TfrxReportPage"));
    // PaperWidth and PaperHeight hold the sheet as oriented, in millimetres; page setup in the
    // preview swaps them when the orientation changes.
    for (const auto &[name, value] : {std::pair{"Name", "Page1"},
                                      {"PaperWidth", "210"},
                                      {"PaperHeight", "297"},
                                      {"PaperSize", "9"},
                                      {"LeftMargin", "10"},
                                      {"RightMargin", "10"},
                                      {"TopMargin", "10"},
                                      {"BottomMargin", "10"}})
        page->setAttribute(QLatin1String(name), QLatin1String(value));
    root->appendChild(page);
    return root;
}

} // namespace

// State behind Report: the root is replaced whole on load or clear, never edited in place by those
// calls, so shared pointers handed out earlier keep the old tree.
struct Report::Impl {
    std::shared_ptr<ReportElement> root = emptyLayout();
    DocumentFormat format;
    PrintSettings printSettings;
    std::vector<ReportDataset *> datasets;
    PreparedReport prepared;
    QStringList messages;
    bool showMessages = true;
    QString baseDir; // folder of the file loaded last: inherited layouts name their parent relative to it

    // The layout to prepare: a snapshot, with an inherited layout resolved against its parent.
    std::shared_ptr<const ReportElement> layoutToPrepare(QStringList *notes) const
    {
        // A layout that does not inherit is still cloned, so the engine never works on the live
        // root that the designer or page setup may change.
        if (!InheritedLayout::isInherited(*root))
            return root->clone();
        const QString parentName = root->attribute(QStringLiteral("ParentReport"));
        // An empty baseDir (a layout read from a non-file stream, or none loaded yet) resolves the
        // parent name against the process's current directory; an absolute parent name is used as
        // it stands.
        QFile parentFile(QDir(baseDir.isEmpty() ? QDir::currentPath() : baseDir).filePath(parentName));
        // An empty parent name, a file that cannot be opened and a file that does not parse all
        // fall through to the same note and fallback; the reader's own error is not kept.
        if (!parentName.isEmpty() && parentFile.open(QIODevice::ReadOnly))
            if (auto parent = LayoutReader::read(parentFile.readAll()))
                return InheritedLayout::merge(*root, *parent);
        notes->append(
            QStringLiteral("O layout herda de \"%1\", que não foi encontrado; só os objetos do próprio "
                           "layout foram preparados")
                .arg(parentName));
        // Falls back to InheritedLayout::guess on the child alone, after the note that tells the
        // user the parent was missing.
        return InheritedLayout::guess(*root);
    }
};

Report::Report() : d(std::make_unique<Impl>()) {}
Report::~Report() = default;

// Leaves the datasets, the messages and baseDir as they were; only the layout, its format, the
// print settings and the prepared pages are reset.
void Report::clear()
{
    d->root = emptyLayout();
    d->format = DocumentFormat();
    d->printSettings = PrintSettings();
    d->prepared.clear();
}

bool Report::loadFromStream(QIODevice &device)
{
    // readAll reads from the device's current position to its end, so a caller reusing a buffer
    // must seek to the start first.
    const QByteArray bytes = device.readAll();
    // A stream that is not a file has no folder of its own, so baseDir is cleared rather than left
    // pointing at the folder of an earlier file.
    if (!qobject_cast<QFile *>(&device))
        d->baseDir.clear();
    QString error;
    DocumentFormat format;
    auto root = LayoutReader::read(bytes, &format, &error);
    if (!root) {
        // A failed load drops the previous layout rather than keeping it: the report is left empty
        // and its prepared pages cleared.
        clear();
        reportMessages({QStringLiteral("Erro ao carregar o layout: %1").arg(error)});
        return false;
    }
    d->root = root;
    d->format = format;
    // Print settings are derived again from the new root, so any set earlier through
    // setPrintSettings are lost.
    d->printSettings = PrintSettings::fromLayout(*root);
    d->prepared.clear();
    return true;
}

bool Report::loadFromFile(const QString &path)
{
    QFile file(path);
    // baseDir is set before the open is tried, so even a failed open changes where later inherited
    // parents are looked up.
    d->baseDir = QFileInfo(path).absolutePath();
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        reportMessages({QStringLiteral("Erro ao carregar o layout: não foi possível abrir %1 (%2)")
                            .arg(path, file.errorString())});
        return false;
    }
    // The QFile is passed on as it is, so the cast in loadFromStream succeeds and keeps the
    // baseDir set above.
    return loadFromStream(file);
}

bool Report::saveToStream(QIODevice &device) const
{
    const QByteArray bytes = LayoutWriter::write(*d->root, d->format);
    // True only when every byte was written; the bytes use the format kept from the last load, or
    // the defaults after clear.
    return device.write(bytes) == bytes.size();
}

bool Report::saveToFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The flush makes a write that QFile still held in its buffer count toward the result.
    return saveToStream(file) && file.flush();
}

ReportElement &Report::document()
{
    return *d->root;
}

std::shared_ptr<ReportElement> Report::documentPtr() const
{
    return d->root;
}

const DocumentFormat &Report::documentFormat() const
{
    return d->format;
}

PrintSettings Report::printSettings() const
{
    return d->printSettings;
}

void Report::setPrintSettings(const PrintSettings &settings)
{
    d->printSettings = settings;
}

void Report::addDataset(ReportDataset *dataset)
{
    // A null pointer and a dataset already registered are ignored; registration order is the order
    // handed to the engine.
    if (dataset && std::find(d->datasets.begin(), d->datasets.end(), dataset) == d->datasets.end())
        d->datasets.push_back(dataset);
}

void Report::removeDataset(ReportDataset *dataset)
{
    // Removes every occurrence; a pointer never added changes nothing.
    d->datasets.erase(std::remove(d->datasets.begin(), d->datasets.end(), dataset), d->datasets.end());
}

QList<QPair<QString, QStringList>> Report::referencedDatasets() const
{
    return LayoutReferences::datasets(*d->root);
}

bool Report::prepareReport()
{
    // The engine works on a snapshot, so later edits of the layout leave prepared pages intact.
    QStringList notes;
    // The note about a missing parent is gathered before the engine's own messages, so the user
    // reads them in that order.
    ReportEngine engine(d->layoutToPrepare(&notes), d->datasets);
    const bool ok = engine.prepare(d->prepared);
    notes += engine.messages();
    if (!notes.isEmpty())
        reportMessages(notes);
    return ok;
}

PreparedReport &Report::preparedPages()
{
    return d->prepared;
}

QStringList Report::messages() const
{
    return d->messages;
}

void Report::clearMessages()
{
    d->messages.clear();
}

void Report::setShowMessages(bool show)
{
    d->showMessages = show;
}

bool Report::showMessages() const
{
    return d->showMessages;
}

// Messages build up until clearMessages; the box appears only in a widgets application, so a
// QCoreApplication tool still collects them without a dialog.
void Report::reportMessages(const QStringList &messages, QWidget *parent)
{
    if (messages.isEmpty())
        return;
    d->messages += messages;
    if (d->showMessages && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::warning(parent, QStringLiteral("Tagmira - Relatório"), messages.join(QLatin1Char('\n')));
}

} // namespace report
