/*
 * Locates objects in a PDF by walking its classic cross-reference tables from the last startxref
 * back through /Prev. The first table that marks an object as in use decides its offset, so the
 * newest revision wins. object then reads from that offset up to endobj. reference and
 * referenceArray are static text scans over dictionary bytes such as those object returns. object
 * gives nothing until open has succeeded, because m_offsets is empty before that.
 */
#include "report/output/PdfObjectReader.h"

#include <QRegularExpression>
#include <QSet>

namespace report
{

namespace
{

// "/Key" followed by something that ends the name (so /Page does not match /Pages).
qsizetype keyIndex(const QByteArray &dict, const char *key)
{
    const QByteArray name = QByteArray("/") + key;
    // Examples: searching /Page in "/Pages /Page" skips the first hit, which is followed by 's',
    // and returns the second.
    for (qsizetype at = dict.indexOf(name); at >= 0; at = dict.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if (end >= dict.size() || !QChar::isLetterOrNumber(uchar(dict.at(end))))
            return at;
    }
    return -1;
}

} // namespace

bool PdfObjectReader::fail(const QString &message)
{
    m_error = message;
    return false;
}

QByteArray PdfObjectReader::readUntil(qint64 offset, const QByteArray &marker)
{
    if (!m_file.seek(offset))
        return {};
    QByteArray text;
    // Page and catalogue objects are a few hundred bytes; xref tables grow with the file.
    for (qint64 chunk = 1024; !m_file.atEnd(); chunk = qMin<qint64>(chunk * 2, 1 << 20)) {
        // The search restarts a marker's length before the old end, so a marker split across two
        // chunks is still found.
        const qsizetype searchFrom = qMax<qsizetype>(0, text.size() - marker.size());
        text += m_file.read(chunk);
        const qsizetype at = text.indexOf(marker, searchFrom);
        if (at >= 0)
            return text.left(at);
    }
    // Reaching the end of the file without the marker, or a failed seek, gives an empty result
    // that callers treat as failure.
    return {};
}

bool PdfObjectReader::open()
{
    m_fileSize = m_file.size();
    // startxref is looked for only in the last 1024 bytes, and its last occurrence is used.
    const qint64 tailStart = qMax<qint64>(0, m_fileSize - 1024);
    m_file.seek(tailStart);
    const QByteArray tail = m_file.read(m_fileSize - tailStart);
    const qsizetype sx = tail.lastIndexOf("startxref");
    if (sx < 0)
        return fail(QStringLiteral("PDF sem trailer"));
    m_lastXref = tail.mid(sx + 9).simplified().split(' ').value(0).toLongLong();
    if (m_lastXref <= 0 || m_lastXref >= m_fileSize)
        return fail(QStringLiteral("PDF com trailer desconhecido"));

    m_offsets.clear();
    m_trailer.clear();
    QSet<qint64> visited;
    // visited stops a /Prev chain that loops back on itself, and a section number of -1 ends the
    // walk when a trailer has no /Prev.
    for (qint64 section = m_lastXref; section > 0 && !visited.contains(section);) {
        visited.insert(section);
        QByteArray trailer;
        if (!readXrefSection(section, &trailer))
            return false;
        if (m_trailer.isEmpty())
            m_trailer = trailer;
        static const QRegularExpression prevRe(QStringLiteral("/Prev\\s+(\\d+)"));
        const auto prev = prevRe.match(QString::fromLatin1(trailer));
        section = prev.hasMatch() ? prev.captured(1).toLongLong() : -1;
    }
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    const auto size = sizeRe.match(QString::fromLatin1(m_trailer));
    if (!size.hasMatch())
        return fail(QStringLiteral("PDF com trailer desconhecido"));
    m_objectCount = size.captured(1).toInt();
    return true;
}

bool PdfObjectReader::readXrefSection(qint64 offset, QByteArray *trailer)
{
    // The text up to startxref holds both the table and the trailer that follows it.
    const QByteArray text = readUntil(offset, "startxref");
    const qsizetype trailerAt = text.indexOf("trailer");
    if (!text.startsWith("xref") || trailerAt < 0)
        return fail(QStringLiteral("PDF sem tabela xref"));
    *trailer = text.mid(trailerAt + 7).trimmed();
    // Subsections "first count" followed by count entries "offset generation n|f".
    const QList<QByteArray> tokens = text.mid(4, trailerAt - 4).simplified().split(' ');
    for (qsizetype t = 0; t + 1 < tokens.size();) {
        const int first = tokens.at(t).toInt();
        const int count = tokens.at(t + 1).toInt();
        t += 2;
        // Rejects a subsection whose entries would run past the tokens read.
        if (first < 0 || count < 0 || t + qsizetype(count) * 3 > tokens.size())
            return fail(QStringLiteral("tabela xref do PDF inválida"));
        if (m_offsets.size() < first + count)
            m_offsets.resize(first + count, -1);
        for (int i = 0; i < count; ++i, t += 3) {
            qint64 &known = m_offsets[first + i];
            // A newer section was read first; free entries ('f') leave the object unknown.
            if (known < 0 && tokens.at(t + 2) == "n")
                known = tokens.at(t).toLongLong();
        }
    }
    return true;
}

QByteArray PdfObjectReader::object(int number)
{
    if (number < 0 || number >= m_offsets.size() || m_offsets.at(number) < 0)
        return {};
    const QByteArray text = readUntil(m_offsets.at(number), "endobj");
    const QByteArray head = text.left(32).simplified();
    // The object's header must start with its own number, which rejects an offset that points
    // anywhere else.
    if (!head.startsWith(QByteArray::number(number) + ' '))
        return {};
    const qsizetype objAt = text.indexOf("obj");
    return objAt < 0 ? QByteArray() : text.mid(objAt + 3).trimmed();
}

int PdfObjectReader::reference(const QByteArray &dict, const char *key)
{
    const qsizetype at = keyIndex(dict, key);
    if (at < 0)
        return -1;
    // \A anchors the match right after the key, so only a direct reference such as "/Root 1 0 R"
    // counts; an inline value gives -1. The scan covers 32 bytes.
    static const QRegularExpression refRe(QStringLiteral("\\A\\s*(\\d+)\\s+\\d+\\s+R"));
    const auto m = refRe.match(QString::fromLatin1(dict.mid(at + qstrlen(key) + 1, 32)));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<int> PdfObjectReader::referenceArray(const QByteArray &dict, const char *key)
{
    QList<int> numbers;
    const qsizetype at = keyIndex(dict, key);
    // Takes the first '[' after the key and the first ']' after it, and returns nothing when
    // either is missing.
    const qsizetype open = at < 0 ? -1 : dict.indexOf('[', at);
    const qsizetype close = open < 0 ? -1 : dict.indexOf(']', open);
    if (close < 0)
        return numbers;
    static const QRegularExpression refRe(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
    auto it = refRe.globalMatch(QString::fromLatin1(dict.mid(open + 1, close - open - 1)));
    while (it.hasNext())
        numbers.append(it.next().captured(1).toInt());
    return numbers;
}

} // namespace report
