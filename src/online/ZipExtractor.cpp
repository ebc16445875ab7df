/*
 * Extracts a zip archive into a folder in two passes. checkedEntries first reads the metadata of
 * every entry and refuses the whole archive on any unsafe or unsupported entry, before anything is
 * written. extractAll then creates the root, resolves its canonical path and walks the entries in
 * archive order. Folders are created through makeFolderInside, which compares real locations on
 * disk against the root before and after creating anything. Files are written by extractFile
 * through QSaveFile, so a file that fails its size or CRC check never replaces its target, while
 * entries extracted before a failure stay on disk.
 */
#include "ZipExtractor.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace
{

struct Entry {
    // Position of the entry in the archive, used again when it is opened for reading.
    zip_uint64_t index;
    QString path; // relative, with "/" separators
    // Declared uncompressed size; extractFile requires the data read to match it exactly.
    zip_uint64_t size;
    bool isFolder;
};

struct ArchiveCloser {
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void refuse(const QString &name, const QString &why)
{
    fail(QStringLiteral("Entrada recusada no arquivo compactado \"%1\": %2").arg(name, why));
}

Archive open(const QString &path)
{
    int errorCode = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency while opening it.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        fail(QStringLiteral("%1: %2").arg(path, message));
    }
    return Archive(archive);
}

// Archives made on Windows may separate folders with "\"; both count as separators.
bool leavesFolder(const QString &name)
{
    // Examples: "/etc/x", "\x", "C:x" and "a\..\b" all count as leaving the folder, while "a/..b"
    // does not, since ".." must be a whole step.
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return true;
    const QStringList steps = QString(name).replace(u'\\', u'/').split(u'/');
    return steps.contains(QStringLiteral(".."));
}

bool isSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits of the external attributes. Entries
    // from other systems, or without readable attributes, are not treated as links.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

std::vector<Entry> checkedEntries(zip_t *archive, qint64 maxEntrySize)
{
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0)
            fail(QString::fromUtf8(zip_strerror(archive)));
        const QString name = QString::fromUtf8(stat.name);
        if (name.isEmpty())
            refuse(name, QStringLiteral("nome vazio"));
        if (leavesFolder(name))
            refuse(name, QStringLiteral("caminho absoluto ou fora da pasta de destino"));
        if (isSymbolicLink(archive, index))
            refuse(name, QStringLiteral("link simbólico"));
        if (stat.encryption_method != ZIP_EM_NONE)
            refuse(name, QStringLiteral("entrada criptografada"));
        // The method is checked now so that a readable archive does not fail halfway through
        // extraction.
        if (!zip_compression_method_supported(stat.comp_method, 0))
            refuse(name, QStringLiteral("método de compressão não suportado"));
        // The declared size is limited here; extractFile then holds the real data to this size, so
        // the limit also bounds what is written.
        if (stat.size > zip_uint64_t(maxEntrySize))
            refuse(name, QStringLiteral("tamanho declarado de %1 bytes acima do limite").arg(stat.size));
        QString path = QString(name).replace(u'\\', u'/');
        // Checked before cleanPath, which drops the trailing "/": "dir\sub\" becomes "dir/sub/",
        // so isFolder is true and the stored path is "dir/sub".
        const bool isFolder = path.endsWith(u'/');
        entries.push_back({index, QDir::cleanPath(path), stat.size, isFolder});
    }
    return entries;
}

// Second line of defence: the folder that receives a file must really lie under the root,
// also when a folder on the way is a link planted before.
void ensureInside(const QString &canonicalRoot, const QString &folder, const QString &name)
{
    // canonicalFilePath resolves links and returns an empty string for a path that does not exist,
    // and an empty string fails the check below.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // Comparing against the root plus "/" keeps a sibling such as ".../modelos2" from passing for
    // the root ".../modelos".
    if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + u'/'))
        refuse(name, QStringLiteral("caminho fora da pasta de destino"));
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("%1: não foi possível criar a pasta").arg(path));
}

// Creates a folder under the root, checking the part that already exists before creating
// anything, and the whole path afterwards.
void makeFolderInside(const QString &canonicalRoot, const QString &folder, const QString &name)
{
    QString existing = folder;
    // Walks up to the nearest existing ancestor, so that ancestor is checked before mkpath can
    // create anything through a planted link.
    while (!QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    ensureInside(canonicalRoot, existing, name);
    makeFolder(folder);
    // The finished path is checked again, since new folders may lie beneath a link that only
    // mkpath followed.
    ensureInside(canonicalRoot, folder, name);
}

void extractFile(zip_t *archive, const Entry &entry, const QString &target)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("%1: %2").arg(target, out.errorString()));
    zip_file_t *in = zip_fopen_index(archive, entry.index, 0);
    if (!in)
        fail(QStringLiteral("%1: %2").arg(entry.path, QString::fromUtf8(zip_strerror(archive))));

    std::vector<char> buffer(64 * 1024);
    zip_uint64_t written = 0;
    QString failure;
    for (;;) {
        const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
        if (got < 0) {
            failure = QString::fromUtf8(zip_file_strerror(in));
            break;
        }
        if (got == 0)
            break;
        written += zip_uint64_t(got);
        // Example: with a declared size of 100, a read that brings the total to 150 stops here
        // before that chunk is written.
        if (written > entry.size) {
            failure = QStringLiteral("mais dados que o tamanho declarado");
            break;
        }
        if (out.write(buffer.data(), got) != got) {
            failure = out.errorString();
            break;
        }
    }
    // The CRC is only known once all data has been read: zip_fclose reports it.
    const int closeStatus = zip_fclose(in);
    // A read failure already found takes precedence over the close status.
    if (failure.isEmpty() && closeStatus != 0) {
        zip_error_t error;
        zip_error_init_with_code(&error, closeStatus);
        failure = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    // Fewer bytes than declared are refused as well.
    if (failure.isEmpty() && written != entry.size)
        failure = QStringLiteral("tamanho diferente do declarado");
    if (!failure.isEmpty()) {
        // Drops the temporary file so the target keeps its earlier content or never appears.
        out.cancelWriting();
        fail(QStringLiteral("%1: %2").arg(entry.path, failure));
    }
    if (!out.commit())
        fail(QStringLiteral("%1: %2").arg(target, out.errorString()));
}

} // namespace

void ZipExtractor::extractAll(const QString &AArchive, const QString &AFolder, qint64 AMaxEntrySize)
{
    // The archive is opened and every entry is checked before the target folder is even created.
    Archive archive = open(AArchive);
    const std::vector<Entry> entries = checkedEntries(archive.get(), AMaxEntrySize);

    makeFolder(AFolder);
    // The root is canonical, so every later check compares resolved paths.
    const QString root = QFileInfo(AFolder).canonicalFilePath();
    for (const Entry &entry : entries) {
        const QString target = root + u'/' + entry.path;
        if (entry.isFolder) {
            makeFolderInside(root, target, entry.path);
            continue;
        }
        // Creates any missing parent folders, so a file works even when its folder entry comes
        // later in the archive or is absent.
        makeFolderInside(root, QFileInfo(target).absolutePath(), entry.path);
        extractFile(archive.get(), entry, target);
    }
}
