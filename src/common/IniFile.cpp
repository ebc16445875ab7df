/*
 * Loads the whole file into a list of lines on each call and finds sections and keys by linear,
 * case-insensitive scans over trimmed lines. Writes edit that list and rewrite the whole file.
 * load records the encoding, any UTF-8 byte order mark and the line-break style, so writeString
 * can write them back unchanged. When names are duplicated, the first matching section header and
 * the first matching key in it win.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <stdexcept>

namespace
{

// If this codec is unavailable, plain Latin-1 conversion is used instead.
const char *const cp1252 = "windows-1252";

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A section header "[name]" gives its trimmed name; any other line gives nothing.
std::optional<QString> sectionOf(const QString &trimmedLine)
{
    // "[ Geral ]" gives "Geral", "[abc" without a close gives "abc", and "[]" gives an empty name.
    // The last ']' closes the name.
    if (!trimmedLine.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmedLine.lastIndexOf(u']');
    return (close > 0 ? trimmedLine.mid(1, close - 1) : trimmedLine.mid(1)).trimmed();
}

bool isComment(const QString &trimmedLine)
{
    // Only ';' starts a comment.
    return trimmedLine.startsWith(u';');
}

// Key name of a "key=value" line (a line without "=" is a key with no value).
QString keyOf(const QString &trimmedLine)
{
    const qsizetype eq = trimmedLine.indexOf(u'=');
    // "Porta = 3050" gives key "Porta" and value "3050". A bare "abc" is key "abc" with an empty
    // value.
    return (eq < 0 ? trimmedLine : trimmedLine.left(eq)).trimmed();
}

QString valueOf(const QString &trimmedLine)
{
    const qsizetype eq = trimmedLine.indexOf(u'=');
    return eq < 0 ? QString() : trimmedLine.mid(eq + 1).trimmed();
}

QString withoutQuotes(const QString &value)
{
    // Quotes are stripped only when the first and last characters are the same quote. So "'x'"
    // gives x, while a lone quote or mismatched quotes stay as they are.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Finds the section's header line; -1 when absent. Lines before any header form no section.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionOf(lines[i].trimmed());
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// One past the last line of the section starting at header.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype i = header + 1;
    // A section ends at the next header of any name.
    while (i < lines.size() && !sectionOf(lines[i].trimmed()))
        ++i;
    return i;
}

qsizetype findKey(const QStringList &lines, qsizetype header, const QString &key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty() && !isComment(line) && sameName(keyOf(line), key))
            return i;
    }
    return -1;
}

} // namespace

IniFile::Content IniFile::load() const
{
    Content content;
    QFile file(fPath);
    // A missing or unreadable file yields no lines and keeps CRLF as the line break.
    if (!file.open(QIODevice::ReadOnly))
        return content;
    content.exists = true;
    QByteArray bytes = file.readAll();
    content.bom = bytes.startsWith("\xEF\xBB\xBF");
    if (content.bom)
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Any invalid UTF-8 byte makes the whole file decode as Windows-1252, and writes keep that
    // encoding.
    if (utf8.hasError()) {
        QStringDecoder latin(cp1252);
        text = latin.isValid() ? latin(bytes) : QString::fromLatin1(bytes);
        content.latin = true;
    }
    // LF is chosen only when the text has LF and no CRLF at all. Mixed or single-line files stay
    // CRLF.
    if (!text.contains(QStringLiteral("\r\n")) && text.contains(u'\n'))
        content.lineBreak = QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.lines = text.split(u'\n');
    // A trailing newline leaves an empty last element. Dropping it avoids doubling the final break
    // when the file is rejoined.
    if (!content.lines.isEmpty() && content.lines.last().isEmpty())
        content.lines.removeLast();
    return content;
}

QString IniFile::readString(const QString &ASection, const QString &AKey, const QString &ADefault) const
{
    const Content content = load();
    const qsizetype header = findSection(content.lines, ASection);
    if (header < 0)
        return ADefault;
    const qsizetype line = findKey(content.lines, header, AKey);
    if (line < 0)
        return ADefault;
    // The 2047-character cut applies after quote removal.
    return withoutQuotes(valueOf(content.lines[line].trimmed())).left(maxValueLength);
}

void IniFile::failWrite() const
{
    throw std::runtime_error(QStringLiteral("Unable to write to %1").arg(fPath).toStdString());
}

void IniFile::writeString(const QString &ASection, const QString &AKey, const QString &AValue) const
{
    Content content = load();
    // A file without any write permission is read-only for everybody, as the read-only
    // attribute on Windows (this holds even for a privileged user).
    const QFileInfo info(fPath);
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // A folder, or a file with no write bit for anyone, fails before anything is changed.
    if (info.exists() && (!info.isFile() || !(info.permissions() & writable)))
        failWrite();

    const QString entry = AKey + u'=' + AValue;
    QStringList &lines = content.lines;
    const qsizetype header = findSection(lines, ASection);
    if (header < 0) {
        // A new section gets a blank separator line unless the file is empty or already ends
        // blank.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + ASection + u']');
        lines.append(entry);
    } else if (const qsizetype line = findKey(lines, header, AKey); line >= 0) {
        // The key keeps its original spelling and case, and only the value is replaced.
        lines[line] = keyOf(lines[line].trimmed()) + u'=' + AValue;
    } else {
        qsizetype at = sectionEnd(lines, header);
        // The new entry goes before the section's trailing blank lines. For lines "[A]", "x=1",
        // "", "[B]", the end is 3, which moves back to 2, so the blank line still separates the
        // sections.
        while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    }

    // The rewritten text always ends with a line break.
    const QString text = lines.join(content.lineBreak) + content.lineBreak;
    QByteArray bytes;
    if (content.latin) {
        QStringEncoder latin(cp1252);
        bytes = latin.isValid() ? QByteArray(latin(text)) : text.toLatin1();
    } else {
        bytes = (content.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    }
    QFile file(fPath);
    // The file is truncated and rewritten in place, and a short write or failed flush throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        failWrite();
    file.close();
    // Closing can also fail, so its error is checked as well.
    if (file.error() != QFileDevice::NoError)
        failWrite();
}
