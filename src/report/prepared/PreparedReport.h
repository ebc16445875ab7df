#pragma once

#include "report/prepared/PreparedPage.h"

#include <memory>

namespace report {

// The pages a preparation produced, in order. Pages may be kept on disk past a memory
// budget, so callers read them one at a time with page(i) instead of holding them all.
class PreparedReport {
public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(const PreparedReport &) = delete;
    PreparedReport &operator=(const PreparedReport &) = delete;

    int pageCount() const;
    PreparedPage page(int index) const;
    void addPage(PreparedPage page);
    void clear();

    // The layout the pages were prepared from. Objects point into this tree (their
    // source), so the report keeps it alive and saves it with the pages.
    void setDocument(std::shared_ptr<const ReportElement> root);
    std::shared_ptr<const ReportElement> document() const;

    // Pages beyond this many bytes (estimated) go to a temporary file; default 32 MB.
    void setMemoryBudget(qint64 bytes);
    bool isSpilledToDisk() const;

    // Saves and loads a prepared report file (the preview's open / save commands).
    bool saveToFile(const QString &path, QString *error = nullptr) const;
    bool loadFromFile(const QString &path, QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report
