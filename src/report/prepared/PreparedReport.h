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

    // Saves and loads a prepared report file (the preview's open / save commands).
    bool saveToFile(const QString &path, QString *error = nullptr) const;
    bool loadFromFile(const QString &path, QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace report
