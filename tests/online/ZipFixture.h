#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds ZIP archives for the tests with libzip, including forms a well-behaved archiver
// would never write (names leaving the folder, symbolic links).
struct ZipFixtureEntry {
    QString name;
    QByteArray data;
    enum Kind { Deflated, Stored, SymbolicLink, Folder } kind = Deflated;
};

namespace ZipFixture
{
// Returns an empty text on success, else libzip's message.
QString write(const QString &path, const QList<ZipFixtureEntry> &entries);
// Changes one byte of the first occurrence of marker in the file (stored data), so that the
// entry's CRC no longer matches.
bool corrupt(const QString &path, const QByteArray &marker);
} // namespace ZipFixture
