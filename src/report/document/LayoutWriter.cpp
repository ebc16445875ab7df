/*
 * Serialises an element tree back to layout bytes. write emits the XML declaration, then
 * writeElement recurses with two spaces of indent per depth, and escape turns characters into
 * numeric references; in Windows-1252 mode the whole text is encoded that way while the
 * declaration still says utf-8.
 */
#include "report/document/LayoutWriter.h"

#include "report/document/Windows1252.h"

namespace report
{

namespace
{

void writeElement(const ReportElement &e, int depth, bool ansi, const QString &lineEnd, QString &out)
{
    out += QString(depth * 2, QLatin1Char(' '));
    out += QLatin1Char('<') + e.className();
    for (const auto &a : e.attributes())
        out += QLatin1Char(' ') + a.first + QLatin1String("=\"") + LayoutWriter::escape(a.second, ansi) +
               QLatin1Char('"');
    // An element with neither children nor text is written self-closing.
    if (e.children().empty() && e.text().isEmpty()) {
        out += QLatin1String("/>") + lineEnd;
        return;
    }
    out += QLatin1Char('>');
    // Text follows the start tag directly; children, if any, start on the next line and the end
    // tag is indented back to this element's depth.
    if (!e.text().isEmpty())
        out += LayoutWriter::escape(e.text(), ansi);
    if (!e.children().empty()) {
        out += lineEnd;
        for (const auto &c : e.children())
            writeElement(*c, depth + 1, ansi, lineEnd, out);
        out += QString(depth * 2, QLatin1Char(' '));
    }
    out += QLatin1String("</") + e.className() + QLatin1Char('>') + lineEnd;
}

} // namespace

QString LayoutWriter::escape(const QString &value, bool windows1252)
{
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        // Quotes, markup characters and control codes become decimal references, so a CR LF line
        // break becomes &#13;&#10;.
        if (u == '"' || u == '&' || u == '<' || u == '>' || u < 0x20) {
            out += QStringLiteral("&#%1;").arg(int(u));
        } else if (windows1252 && !Windows1252::canEncode(c)) {
            char32_t code = u;
            // A surrogate pair is emitted as one reference to the full code point, e.g. U+1F600 as
            // &#128512;.
            if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(c, value[++i]);
            out += QStringLiteral("&#%1;").arg(uint(code));
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray LayoutWriter::write(const ReportElement &root, const DocumentFormat &format)
{
    const bool ansi = format.encoding == DocumentFormat::Encoding::Windows1252;
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"");
    if (format.standalone)
        out += QStringLiteral(" standalone=\"no\"");
    out += QStringLiteral("?>") + format.lineEnd;
    writeElement(root, 0, ansi, format.lineEnd, out);
    return ansi ? Windows1252::encode(out) : out.toUtf8();
}

} // namespace report
