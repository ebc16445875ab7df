#pragma once

#include <QString>

// Unpacks every entry of a ZIP archive (stored or deflate) under one folder, creating
// sub-folders and replacing files of the same path.
//
// Hostile archives are refused before anything is written: an entry whose path is empty or
// absolute, starts with a drive letter, has a ".." step (with "/" or "\"), is a symbolic link,
// is encrypted, uses an unsupported method or declares a size beyond the bound. Each file is
// written under a temporary name and takes its final name only once its CRC has checked out,
// so a damaged entry never leaves a partial file under the final name.
// Failures throw std::runtime_error with the reader's or our own message.
class ZipExtractor
{
  public:
    static constexpr qint64 defaultMaxEntrySize = 256LL * 1024 * 1024;

    static void extractAll(const QString &AArchive, const QString &AFolder,
                           qint64 AMaxEntrySize = defaultMaxEntrySize);
};
