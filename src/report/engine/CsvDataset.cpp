/*
 * Turns CSV bytes into a MemoryDataset. load reads a whole file and hands its bytes to parse,
 * which strips a UTF-8 byte-order mark, decodes the text, picks the separator from the first line
 * and splits the text into records with a quote-aware scanner. The first record supplies trimmed
 * field names, and each later record becomes one row of text values. On failure both return
 * nullptr and, when `error` is given, a Portuguese message.
 */
#include "report/engine/CsvDataset.h"

#include "report/document/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace report
{

namespace
{

// Works as a small state machine: `quoted` is true inside a quoted value, and `fieldStarted` marks
// a field that already has unquoted content, so a quote opens quoting only at the start of a
// field. Example: a,"b,""c""" gives the fields a and b,"c.
std::vector<QStringList> splitRecords(const QString &text, QChar separator)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one literal quote; skipping the second
                // keeps it from closing the value.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as a single line break, so Windows line endings add no empty records.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            fields.append(field);
            // A line holding a single empty field is dropped, so blank lines add no rows; a line
            // such as ",," still makes a record.
            if (!(fields.size() == 1 && fields[0].isEmpty()))
                records.push_back(fields);
            fields.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Text without a final line break leaves its last record pending, so it is flushed here.
    if (fieldStarted || !fields.isEmpty()) {
        fields.append(field);
        records.push_back(fields);
    }
    return records;
}

} // namespace

std::unique_ptr<MemoryDataset> CsvDataset::parse(const QByteArray &bytes, const QString &userName,
                                                 QString *error)
{
    QByteArray data = bytes;
    // Without this the mark would become part of the first field name.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // Bytes that are not valid UTF-8 make the whole text decode as Windows-1252; the two are never
    // mixed.
    if (utf8.hasError())
        text = Windows1252::decode(data);
    // Only the first line is examined. ';' wins when it occurs at least once and at least as often
    // as ','; e.g. "a;b,c;d" has 2 against 1. A header with neither character falls back to ','.
    const QString header = text.section(QLatin1Char('\n'), 0, 0);
    const QChar separator =
        header.count(QLatin1Char(';')) >= header.count(QLatin1Char(',')) && header.contains(QLatin1Char(';'))
            ? QLatin1Char(';')
            : QLatin1Char(',');
    auto records = splitRecords(text, separator);
    // A header whose fields are all blank counts as no header.
    if (records.empty() || records.front().join(QString()).trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("o arquivo CSV não tem a linha de cabeçalho com os nomes dos campos");
        return nullptr;
    }
    QStringList names;
    for (const QString &n : records.front())
        names.append(n.trimmed());
    auto dataset = std::make_unique<MemoryDataset>(userName, names);
    for (size_t r = 1; r < records.size(); ++r) {
        QVariantList row;
        row.reserve(names.size());
        // Every row gets exactly names.size() values: QStringList::value yields an empty string
        // past a short record's end, and fields beyond the header are dropped.
        for (qsizetype i = 0; i < names.size(); ++i)
            row.append(records[r].value(i));
        dataset->appendRow(std::move(row));
    }
    return dataset;
}

std::unique_ptr<MemoryDataset> CsvDataset::load(const QString &path, const QString &userName, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("não foi possível abrir %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    return parse(file.readAll(), userName, error);
}

} // namespace report
