#pragma once

#include "report/engine/MemoryDataset.h"

#include <memory>

namespace report
{

// A dataset read from a CSV file: the first row names the fields; ';' or ',' separates
// values (whichever the header uses more); double quotes enclose values with separators,
// quotes ("") or line breaks. UTF-8, with a Windows-1252 fallback. Values are text.
class CsvDataset
{
  public:
    // nullptr on failure, with the reason (Portuguese) in `error`.
    static std::unique_ptr<MemoryDataset> load(const QString &path, const QString &userName,
                                               QString *error = nullptr);
    static std::unique_ptr<MemoryDataset> parse(const QByteArray &bytes, const QString &userName,
                                                QString *error = nullptr);
};

} // namespace report
