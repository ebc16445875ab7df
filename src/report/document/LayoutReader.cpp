/*
 * Loads layout bytes into a ReportElement tree and records how the file was spelled. read picks
 * the encoding (UTF-8, or Windows-1252 for the whole file on any invalid sequence), notes the
 * declaration's standalone flag and the line ends, parses with readXml, rejects roots that are not
 * a layout, then detects the decimal mark from geometry attributes. readXml builds the tree with
 * one current-element pointer that moves down on each start tag and back to the parent on each end
 * tag.
 */
#include "report/document/LayoutReader.h"

#include "report/document/Windows1252.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace report
{

namespace
{

bool isGeometryAttribute(const QString &name)
{
    static const QStringList names = {QStringLiteral("Left"),       QStringLiteral("Top"),
                                      QStringLiteral("Width"),      QStringLiteral("Height"),
                                      QStringLiteral("PaperWidth"), QStringLiteral("PaperHeight"),
                                      QStringLiteral("LeftMargin"), QStringLiteral("TopMargin")};
    return names.contains(name);
}

// The decimal mark the writing computer used, from the first fractional geometry value.
QChar detectDecimalSeparator(const ReportElement &e)
{
    // Attributes of an element are checked before its children, depth-first, and the first
    // geometry value holding a comma or dot decides; a null QChar means none was fractional.
    for (const auto &a : e.attributes()) {
        if (!isGeometryAttribute(a.first))
            continue;
        if (a.second.contains(QLatin1Char(',')))
            return QLatin1Char(',');
        if (a.second.contains(QLatin1Char('.')))
            return QLatin1Char('.');
    }
    for (const auto &c : e.children()) {
        const QChar found = detectDecimalSeparator(*c);
        if (!found.isNull())
            return found;
    }
    return {};
}

} // namespace

ReportElementPtr LayoutReader::readXml(const QString &text, QString *error)
{
    QXmlStreamReader xml(text);
    ReportElementPtr root;
    ReportElement *current = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto element = std::make_shared<ReportElement>(xml.name().toString());
            for (const auto &a : xml.attributes())
                element->setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (!current) {
                root = element;
                current = element.get();
            } else {
                // The appended child becomes the element that later text and children go to.
                current = current->appendChild(element);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current ? current->parent() : nullptr;
            break;
        case QXmlStreamReader::Characters:
            // Text arriving in several chunks is joined; whitespace-only runs, such as indentation
            // between tags, are ignored.
            if (current && !xml.isWhitespace())
                current->setText(current->text() + xml.text().toString());
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("o conteúdo não é XML válido (linha %1, coluna %2: %3)")
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString());
        // A malformed document yields no tree at all, not the part read before the error.
        return nullptr;
    }
    if (!root && error)
        *error = QStringLiteral("o conteúdo está vazio");
    return root;
}

bool LayoutReader::isLayoutRoot(const ReportElement &root)
{
    return root.className() == QLatin1String("TfrxReport") || root.className() == QLatin1String("inherited");
}

ReportElementPtr LayoutReader::read(const QByteArray &bytes, DocumentFormat *format, QString *error)
{
    DocumentFormat found;
    // Whitespace-only input is rejected before decoding, with the same message as an empty
    // document.
    if (bytes.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("o conteúdo está vazio");
        return nullptr;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = Windows1252::decode(bytes);
        found.encoding = DocumentFormat::Encoding::Windows1252;
    }
    const qsizetype declEnd = text.indexOf(QLatin1String("?>"));
    // Only the presence of the word standalone inside the declaration is recorded, not its value.
    if (text.startsWith(QLatin1String("<?xml")) && declEnd > 0)
        found.standalone = text.left(declEnd).contains(QLatin1String("standalone"));
    // A single CRLF anywhere in the file selects CRLF for writing.
    found.lineEnd = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");

    auto root = readXml(text, error);
    if (!root)
        return nullptr;
    if (!isLayoutRoot(*root)) {
        if (error)
            *error =
                QStringLiteral("o elemento raiz <%1> não é de um layout de relatório").arg(root->className());
        return nullptr;
    }
    const QChar separator = detectDecimalSeparator(*root);
    // Without a fractional geometry value the default '.' stays.
    if (!separator.isNull())
        found.decimalSeparator = separator;
    // The format is written only on success, so a failed read leaves the caller's value untouched.
    if (format)
        *format = found;
    return root;
}

} // namespace report
