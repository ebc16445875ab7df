/*
 * Builds zip archives with libzip for the online tests and damages them on purpose. write() adds
 * each entry as a folder, compressed file, stored file or Unix symbolic link, and returns an empty
 * string on success or libzip's error text, discarding the partial archive. corrupt() flips one
 * bit at the first occurrence of a marker in an existing file.
 */
#include "ZipFixture.h"

#include <QFile>
#include <sys/stat.h>
#include <zip.h>

QString ZipFixture::write(const QString &path, const QList<ZipFixtureEntry> &entries)
{
    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive)
        return QStringLiteral("zip_open failed: %1").arg(errorCode);
    for (const ZipFixtureEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (entry.kind == ZipFixtureEntry::Folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the buffer at zip_close; entries outlive this call.
            zip_source_t *source =
                zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // zip_file_add takes the source only on success, so a failed add frees it here.
            if (index < 0 && source)
                zip_source_free(source);
        }
        if (index < 0) {
            const QString message = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return message;
        }
        const auto at = zip_uint64_t(index);
        // Stored entries and symbolic links are written without compression.
        if (entry.kind == ZipFixtureEntry::Stored || entry.kind == ZipFixtureEntry::SymbolicLink)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        if (entry.kind == ZipFixtureEntry::SymbolicLink)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // zip_close writes the archive and reads all the buffers; on failure the archive is discarded
    // and its error text returned.
    if (zip_close(archive) != 0) {
        const QString message = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return message;
    }
    return {};
}

bool ZipFixture::corrupt(const QString &path, const QByteArray &marker)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0)
        return false;
    // XOR with 0x20 flips one bit of the marker's first byte, e.g. 'a' (0x61) becomes 'A' (0x41).
    bytes[at] = char(bytes[at] ^ 0x20);
    file.seek(0);
    // The whole buffer is written back at offset 0 with the same length, so the file size does not
    // change.
    return file.write(bytes) == bytes.size();
}
