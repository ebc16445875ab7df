/*
 * Reads the four version parts from the stamped section of an ELF file. It parses the
 * identification bytes and file header, then locates the section header table and the section name
 * table. It then scans the sections for one named like the stamp section whose bytes begin with
 * the magic. Every file read goes through readAt, which checks bounds against the file size. Every
 * field is decoded by Bytes in the file's own byte order, so files of the other endianness also
 * work.
 */
#include "common/ElfVersionStamp.h"

#include "common/BuildVersion.h"

#include <QFile>
#include <cstddef>
#include <cstring>

namespace
{

constexpr quint32 sectionNoBits = 8; // SHT_NOBITS: the section has no bytes in the file
// A cap on the name table size, so a corrupt header cannot make the reader load a huge block.
constexpr qint64 maxNameTable = 16 * 1024 * 1024;

// Fixed-width reads at an offset of a byte buffer, in the file's byte order.
class Bytes
{
  public:
    Bytes(const QByteArray &data, bool littleEndian) : fData(data), fLittle(littleEndian) {}

    // Builds the value most significant byte first. For a little-endian file it walks the bytes
    // backwards, so bytes 34 12 of size 2 give 0x1234. There is no bounds check here, so callers
    // must pass a buffer holding offset+size bytes.
    quint64 value(qint64 offset, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = static_cast<quint8>(fData[offset + (fLittle ? size - 1 - i : i)]);
            v = (v << 8) | byte;
        }
        return v;
    }

  private:
    // Only a reference is held, so the buffer must outlive the Bytes object.
    const QByteArray &fData;
    bool fLittle;
};

struct Section {
    quint32 name = 0;
    quint32 type = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

QByteArray readAt(QFile &file, quint64 offset, quint64 size)
{
    // The size is compared against the bytes left rather than computing offset+size, which cannot
    // overflow. On failure the result is an empty array.
    if (offset > quint64(file.size()) || size > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return {};
    return file.read(qint64(size));
}

} // namespace

std::optional<std::array<quint16, 4>> ElfVersionStamp::read(const QString &AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(64);
    // 52 and 64 are the sizes of the 32-bit and 64-bit ELF file headers.
    if (header.size() < 52 || !header.startsWith("\x7f"
                                                 "ELF"))
        return std::nullopt;
    // Identification byte 4 is the class (1 = 32-bit, 2 = 64-bit). Byte 5 is the data encoding (1
    // = little, 2 = big endian).
    const char elfClass = header[4];
    const char byteOrder = header[5];
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return std::nullopt;
    const bool is64 = elfClass == 2;
    if (is64 && header.size() < 64)
        return std::nullopt;
    const bool little = byteOrder == 1;
    const Bytes h(header, little);

    // These are e_shoff, e_shentsize, e_shnum and e_shstrndx. Entries smaller than the standard 40
    // or 64 bytes are rejected, and larger ones are stepped over by entrySize.
    const quint64 tableOffset = is64 ? h.value(0x28, 8) : h.value(0x20, 4);
    const quint64 entrySize = h.value(is64 ? 0x3A : 0x2E, 2);
    quint64 count = h.value(is64 ? 0x3C : 0x30, 2);
    quint64 namesIndex = h.value(is64 ? 0x3E : 0x32, 2);
    if (tableOffset == 0 || entrySize < (is64 ? 64u : 40u))
        return std::nullopt;

    // Decodes sh_name, sh_type, sh_offset and sh_size of an entry at index times entrySize.
    auto sectionAt = [&](const QByteArray &table, quint64 index) {
        const Bytes t(table, little);
        const qint64 at = qint64(index * entrySize);
        Section s;
        s.name = quint32(t.value(at, 4));
        s.type = quint32(t.value(at + 4, 4));
        s.offset = is64 ? t.value(at + 0x18, 8) : t.value(at + 0x10, 4);
        s.size = is64 ? t.value(at + 0x20, 8) : t.value(at + 0x14, 4);
        return s;
    };

    // Many sections: the real count and name table index live in section 0.
    if (count == 0 || namesIndex == 0xFFFF) {
        // A zero count or an index of 0xFFFF means the real values live in section 0's sh_size and
        // sh_link.
        const QByteArray first = readAt(file, tableOffset, entrySize);
        if (quint64(first.size()) != entrySize)
            return std::nullopt;
        const Bytes f(first, little);
        if (count == 0)
            count = is64 ? f.value(0x20, 8) : f.value(0x14, 4);
        if (namesIndex == 0xFFFF)
            namesIndex = f.value(is64 ? 0x28 : 0x18, 4);
    }
    // Limiting count to file size divided by entrySize keeps count*entrySize from overflowing and
    // rejects tables larger than the file.
    if (count == 0 || namesIndex >= count || count > quint64(file.size()) / entrySize)
        return std::nullopt;
    const QByteArray table = readAt(file, tableOffset, count * entrySize);
    if (quint64(table.size()) != count * entrySize)
        return std::nullopt;

    const Section namesSection = sectionAt(table, namesIndex);
    if (namesSection.size > quint64(maxNameTable))
        return std::nullopt;
    // If this read fails, names is empty and the range check below skips every section.
    const QByteArray names = readAt(file, namesSection.offset, namesSection.size);
    const QByteArray wanted(tagmiraVersionSection);

    for (quint64 i = 0; i < count; ++i) {
        const Section s = sectionAt(table, i);
        // The scan skips NOBITS sections, sections too small to hold the stamp, and names outside
        // the table.
        if (s.type == sectionNoBits || s.size < sizeof(TagmiraBuildVersion) ||
            s.name >= quint64(names.size()))
            continue;
        const char *name = names.constData() + s.name;
        // qstrnlen stops at the table's end, so a name without a terminator cannot run past the
        // buffer. The equality test then needs an exact match.
        if (qstrnlen(name, names.size() - s.name) != quint64(wanted.size()) || wanted != name)
            continue;
        const QByteArray stamp = readAt(file, s.offset, sizeof(TagmiraBuildVersion));
        if (stamp.size() != qsizetype(sizeof(TagmiraBuildVersion)) ||
            std::memcmp(stamp.constData(), tagmiraVersionMagic, sizeof tagmiraVersionMagic) != 0)
            continue;
        const Bytes v(stamp, little);
        // The parts follow the magic and are read in the file's byte order.
        const qint64 parts = offsetof(TagmiraBuildVersion, parts);
        return std::array<quint16, 4>{quint16(v.value(parts, 2)), quint16(v.value(parts + 2, 2)),
                                      quint16(v.value(parts + 4, 2)), quint16(v.value(parts + 6, 2))};
    }
    return std::nullopt;
}
