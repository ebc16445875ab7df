#pragma once

#include "report/document/DocumentFormat.h"
#include "report/document/PrintSettings.h"
#include "report/document/ReportElement.h"
#include "report/engine/ReportDataset.h"
#include "report/prepared/PreparedReport.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace report {

// The report object the application holds: one layout, its datasets, the pages
// prepared from them, and the outputs (preview, print, PDF).
class Report {
public:
    Report();
    ~Report();

    // Layout
    void clear();                                   // an empty layout with one page
    bool loadFromStream(QIODevice &device);         // false: see messages()
    bool loadFromFile(const QString &path);
    bool saveToStream(QIODevice &device) const;
    bool saveToFile(const QString &path) const;
    ReportElement &document();                      // the root element (TfrxReport)
    std::shared_ptr<ReportElement> documentPtr() const;
    const DocumentFormat &documentFormat() const;   // encoding, decimal mark... kept for saving
    // The print settings the layout stores (PrintOptions.*) over the engine's defaults;
    // reset by clear() and by every load.
    PrintSettings printSettings() const;
    void setPrintSettings(const PrintSettings &settings);

    // Data: datasets are not owned; they must outlive preparation.
    void addDataset(ReportDataset *dataset);
    void removeDataset(ReportDataset *dataset);
    // The datasets the layout declares or refers to, with the fields it reads from each.
    QList<QPair<QString, QStringList>> referencedDatasets() const;

    // Preparation (clears pages prepared before). False when nothing could be prepared.
    bool prepareReport();
    PreparedReport &preparedPages();

    // Problems met while loading or preparing, in the user's language. The engine shows
    // them itself (see showMessages) so callers need not examine them.
    QStringList messages() const;
    void clearMessages();
    void setShowMessages(bool show);  // off for tools and tests
    bool showMessages() const;
    // For the outputs: adds problems and, when messages are shown, shows them in one box.
    void reportMessages(const QStringList &messages, QWidget *parent = nullptr);

    // Outputs of the prepared pages.
    void showPreparedReport(QWidget *parent = nullptr);  // modal preview; returns when closed
    bool print(QWidget *parent = nullptr);               // print dialog unless the layout says otherwise
    bool exportToPdf(const QString &path, QWidget *progressParent = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report
