/*
 * Adds metadata, viewer preferences and exact page boxes to a finished PDF by appending one
 * incremental update after its last byte. apply reads the existing file through PdfObjectReader,
 * builds the whole update in memory, and writes it in a single call. Before that, collectPages
 * walks the page tree from the catalogue's /Pages and exactBoxes rewrites each page dictionary to
 * the size given by setPageSizes. Any failure before the write records a message through fail and
 * leaves the file untouched. The new cross-reference table lists only the objects written here and
 * chains to the previous table through /Prev.
 */
#include "report/output/PdfIncrementalUpdate.h"

#include "report/output/PdfObjectReader.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace report
{

namespace
{

// Big-endian UTF-16 behind a byte order mark, as a hex string; "A" gives <FEFF0041>. Characters
// outside the BMP come out as their two surrogate units.
QByteArray utf16Hex(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray boolName(bool b)
{
    return b ? "true" : "false";
}

// A PDF real with at most 4 decimals (1/10000 pt), without trailing zeros.
QByteArray pdfNumber(double value)
{
    // Examples: 595.0 gives "595.0000", then "595.", then "595"; -0.00001 gives "-0.0000", which
    // ends as "-0" and is returned as "0".
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

const QRegularExpression &boxRe()
{
    // Group 1 is the box name and group 2 the array contents; an array holding a nested ']' would
    // not match.
    static const QRegularExpression re(
        QStringLiteral("/(MediaBox|CropBox|BleedBox|TrimBox|ArtBox)\\s*\\[([^\\]]*)\\]"));
    return re;
}

const QRegularExpression &typeRe()
{
    // The lookahead stops a longer name such as /PageX from counting as /Page.
    static const QRegularExpression re(QStringLiteral("/Type\\s*/(Pages|Page)(?![A-Za-z0-9])"));
    return re;
}

} // namespace

bool PdfIncrementalUpdate::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool PdfIncrementalUpdate::collectPages(PdfObjectReader &reader, int node,
                                        const QByteArray &inheritedMediaBox, int depth,
                                        QList<PageObject> &pages)
{
    const QByteArray dict = reader.object(node);
    const auto type = typeRe().match(QString::fromLatin1(dict));
    // The depth limit ends recursion on a cyclic /Kids graph. A missing object (number -1 or a
    // free entry) comes back empty and fails the "<<" test.
    if (depth > 32 || !dict.startsWith("<<") || !type.hasMatch())
        return fail(QStringLiteral("árvore de páginas do PDF inválida (objeto %1)").arg(node));
    // Leaves are appended in depth-first order of /Kids, which is the document's page order.
    if (type.captured(1) == QLatin1String("Page")) {
        pages.append({node, dict, inheritedMediaBox});
        return true;
    }
    // Only the top level of this dictionary counts: /Kids holds references, never boxes.
    QByteArray mediaBox = inheritedMediaBox;
    const auto box = boxRe().match(QString::fromLatin1(dict));
    // Only the first box entry in the dictionary is looked at; when it is another kind of box, the
    // inherited MediaBox is kept.
    if (box.hasMatch() && box.captured(1) == QLatin1String("MediaBox"))
        mediaBox = box.captured(2).toLatin1();
    for (int kid : PdfObjectReader::referenceArray(dict, "Kids"))
        if (!collectPages(reader, kid, mediaBox, depth + 1, pages))
            return false;
    return true;
}

bool PdfIncrementalUpdate::exactBoxes(const PageObject &page, QSizeF points, QByteArray &dict)
{
    const QString text = QString::fromLatin1(page.dict);
    // The page's own MediaBox, the last one in its dictionary, overrides the inherited one. If
    // neither exists, the empty value splits into one item and fails the size check.
    QByteArray mediaBox = page.inheritedMediaBox;
    for (auto it = boxRe().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("MediaBox"))
            mediaBox = m.captured(2).toLatin1();
    }
    const QList<QByteArray> values = mediaBox.simplified().split(' ');
    bool ok = values.size() == 4;
    double v[4] = {};
    for (int i = 0; ok && i < 4; ++i)
        v[i] = values.at(i).toDouble(&ok);
    // Examples: for [0 0 595 842] and an exact A4 size of 595.2756 x 841.8898, left is 0 and top
    // is 842, so the exact box is [0 0.1102 595.2756 842]. The top edge stays fixed and the bottom
    // moves.
    const double left = qMin(v[0], v[2]), top = qMax(v[1], v[3]);
    // Qt's box is the exact size rounded to whole points; anything else is not the page we think.
    if (!ok || std::abs(std::abs(v[2] - v[0]) - points.width()) > 1.0 ||
        std::abs(std::abs(v[3] - v[1]) - points.height()) > 1.0)
        return fail(QStringLiteral("página %1 do PDF com caixa inesperada [%2]")
                        .arg(page.number)
                        .arg(QString::fromLatin1(mediaBox.simplified())));
    const QByteArray exact = '[' + pdfNumber(left) + ' ' + pdfNumber(top - points.height()) + ' ' +
                             pdfNumber(left + points.width()) + ' ' + pdfNumber(top) + ']';

    QString rewritten = text;
    // Every box kind (Media, Crop, Bleed, Trim, Art) gets the same exact rectangle.
    rewritten.replace(boxRe(), QStringLiteral("/\\1 ") + QString::fromLatin1(exact));
    dict = rewritten.toLatin1();
    // A page with no box of its own gets an explicit MediaBox, inserted before the dictionary's
    // last ">>", so the inherited box no longer applies.
    if (!boxRe().match(text).hasMatch()) {
        const qsizetype end = dict.lastIndexOf(">>");
        dict.insert(end, "/MediaBox " + exact + '\n');
    }
    return true;
}

bool PdfIncrementalUpdate::apply(QFile &file, const Info &info, const ViewerPreferences &prefs)
{
    file.seek(0);
    // Only the first 8 bytes are checked; the minor version digit at offset 7 is replaced at the
    // end.
    if (!file.read(8).startsWith("%PDF-1."))
        return fail(QStringLiteral("cabeçalho PDF inesperado"));
    PdfObjectReader reader(file);
    if (!reader.open())
        return fail(reader.errorString());
    const QByteArray trailer = reader.trailer();
    const int root = PdfObjectReader::reference(trailer, "Root");
    const int infoObj = PdfObjectReader::reference(trailer, "Info");
    int objectCount = reader.objectCount();
    const QByteArray catalogText = reader.object(root);
    const qsizetype dictEnd = catalogText.lastIndexOf(">>");
    if (!catalogText.startsWith("<<") || dictEnd < 0 || !catalogText.contains("/Catalog"))
        return fail(QStringLiteral("catálogo do PDF não encontrado"));
    // The catalogue is written again with its original entries and /ViewerPreferences appended,
    // then closed again below.
    const QByteArray catalogDict = catalogText.left(dictEnd); // without the closing >>

    QList<PageObject> pages;
    if (!m_pageSizes.isEmpty()) {
        // Page revisions are only written when sizes were set, and their count must match the tree
        // exactly, because sizes are paired with pages by position.
        if (!collectPages(reader, PdfObjectReader::reference(catalogDict, "Pages"), QByteArray(), 0, pages))
            return false;
        if (pages.size() != m_pageSizes.size())
            return fail(QStringLiteral("o PDF tem %1 páginas, esperadas %2")
                            .arg(pages.size())
                            .arg(m_pageSizes.size()));
    }

    // An existing Info object is replaced under its own number. Otherwise the new one takes the
    // first unused number, and the /Size written below grows by one.
    const int newInfo = infoObj >= 0 ? infoObj : objectCount++;
    const qint64 base = reader.fileSize();
    QByteArray update("\n");
    QList<QPair<int, qint64>> entries; // (object, offset) of every object written here
    // Records the absolute offset before the "N 0 obj" line is added. Offsets start after the
    // leading newline, at base + 1 for the first object.
    auto begin = [&](int number) {
        entries.append({number, base + update.size()});
        update += QByteArray::number(number) + " 0 obj\n";
    };

    begin(root);
    update += catalogDict + "\n/ViewerPreferences << /HideToolbar " + boolName(prefs.hideToolbar) +
              " /HideMenubar " + boolName(prefs.hideMenubar) + " /HideWindowUI " +
              boolName(prefs.hideWindowUI) + " /FitWindow " + boolName(prefs.fitWindow) + " /CenterWindow " +
              boolName(prefs.centerWindow) + (prefs.printScalingNone ? " /PrintScaling /None" : "") +
              " >>\n>>\nendobj\n";

    begin(newInfo);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    update += "<<\n";
    auto entry = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            update += QByteArray("/") + key + ' ' + utf16Hex(value) + '\n';
    };
    entry("Title", info.title);
    entry("Author", info.author);
    entry("Subject", info.subject);
    entry("Creator", info.creator);
    entry("Producer", info.producer);
    update +=
        "/CreationDate (D:" + now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)\n>>\nendobj\n";

    for (qsizetype i = 0; i < pages.size(); ++i) {
        QByteArray dict;
        if (!exactBoxes(pages.at(i), m_pageSizes.at(i), dict))
            return false;
        begin(pages.at(i).number);
        update += dict + "\nendobj\n";
    }

    // The xref offset is taken before the table text is added, since startxref must point at the
    // "xref" keyword.
    const qint64 xrefAt = base + update.size();
    update += "xref\n";
    // Subsections of consecutive object numbers, in increasing order.
    std::sort(entries.begin(), entries.end());
    for (qsizetype i = 0; i < entries.size();) {
        qsizetype run = 1;
        while (i + run < entries.size() && entries.at(i + run).first == entries.at(i).first + run)
            ++run;
        // Examples: objects 1, 2, 3 and 7 give "1 3" followed by three entries, then "7 1" with
        // one entry.
        update += QByteArray::number(entries.at(i).first) + ' ' + QByteArray::number(run) + '\n';
        for (; run > 0; --run, ++i)
            update += QByteArray::number(entries.at(i).second).rightJustified(10, '0') + " 00000 n \n";
    }
    // /Prev links to the table that was last before this update, so readers still find every
    // object this update leaves alone.
    update += "trailer\n<< /Size " + QByteArray::number(objectCount) + " /Root " + QByteArray::number(root) +
              " 0 R /Info " + QByteArray::number(newInfo) + " 0 R /Prev " +
              QByteArray::number(reader.lastXrefOffset()) + " >>\nstartxref\n" + QByteArray::number(xrefAt) +
              "\n%%EOF\n";

    if (!file.seek(base) || file.write(update) != update.size())
        return fail(file.errorString());
    // Header: "%PDF-1.x" -> "%PDF-1.7", same length.
    file.seek(7);
    file.write("7");
    // The || returns true on a successful flush; otherwise it records the error and returns false.
    return file.flush() || fail(file.errorString());
}

} // namespace report
