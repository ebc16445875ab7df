#include "report/output/PdfIncrementalUpdate.h"

#include <QDateTime>
#include <QRegularExpression>

namespace report
{

namespace
{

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

int refAfter(const QByteArray &trailer, const char *key)
{
    const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const auto m = re.match(QString::fromLatin1(trailer));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

bool PdfIncrementalUpdate::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool PdfIncrementalUpdate::apply(QFile &file, const Info &info, const ViewerPreferences &prefs)
{
    const qint64 size = file.size();
    const qint64 tailStart = qMax<qint64>(0, size - 4096);
    file.seek(tailStart);
    const QByteArray tail = file.read(size - tailStart);
    const qsizetype sx = tail.lastIndexOf("startxref");
    const qsizetype tr = tail.lastIndexOf("trailer");
    if (sx < 0 || tr < 0)
        return fail(QStringLiteral("PDF sem trailer"));
    const qint64 prevXref = tail.mid(sx + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    const QByteArray trailer = tail.mid(tr, sx - tr);
    const int root = refAfter(trailer, "/Root");
    const int infoObj = refAfter(trailer, "/Info");
    const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    const auto sizeMatch = sizeRe.match(QString::fromLatin1(trailer));
    if (root < 0 || !sizeMatch.hasMatch() || prevXref <= 0)
        return fail(QStringLiteral("PDF com trailer desconhecido"));
    int objectCount = sizeMatch.captured(1).toInt();

    // The catalogue's offset from the classic cross-reference table.
    file.seek(prevXref);
    const QByteArray xrefHead = file.read(64);
    if (!xrefHead.startsWith("xref"))
        return fail(QStringLiteral("PDF sem tabela xref"));
    const qsizetype firstLineEnd = xrefHead.indexOf('\n');
    const qsizetype secondLineEnd = xrefHead.indexOf('\n', firstLineEnd + 1);
    const QList<QByteArray> range =
        xrefHead.mid(firstLineEnd + 1, secondLineEnd - firstLineEnd - 1).trimmed().split(' ');
    const int firstObject = range.value(0).toInt();
    file.seek(prevXref + secondLineEnd + 1 + qint64(root - firstObject) * 20);
    const qint64 catalogOffset = file.read(10).toLongLong();
    file.seek(catalogOffset);
    const QByteArray catalogText = file.read(4096);
    const qsizetype open = catalogText.indexOf("<<");
    const qsizetype close = catalogText.indexOf("endobj");
    const qsizetype dictEnd = catalogText.lastIndexOf(">>", close);
    if (open < 0 || close < 0 || dictEnd < open || !catalogText.contains("/Catalog"))
        return fail(QStringLiteral("catálogo do PDF não encontrado"));
    QByteArray catalogDict = catalogText.mid(open, dictEnd - open); // without the closing >>

    const int newInfo = infoObj >= 0 ? infoObj : objectCount++;
    QByteArray update("\n");
    const qint64 base = size;
    auto offsetOf = [&] { return base + update.size(); };

    const qint64 catalogAt = offsetOf();
    update += QByteArray::number(root) + " 0 obj\n" + catalogDict + "\n/ViewerPreferences << /HideToolbar " +
              boolName(prefs.hideToolbar) + " /HideMenubar " + boolName(prefs.hideMenubar) +
              " /HideWindowUI " + boolName(prefs.hideWindowUI) + " /FitWindow " + boolName(prefs.fitWindow) +
              " /CenterWindow " + boolName(prefs.centerWindow) +
              (prefs.printScalingNone ? " /PrintScaling /None" : "") + " >>\n>>\nendobj\n";

    const qint64 infoAt = offsetOf();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    update += QByteArray::number(newInfo) + " 0 obj\n<<\n";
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

    const qint64 xrefAt = offsetOf();
    auto xrefEntry = [](qint64 offset) {
        return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    };
    update += "xref\n";
    // One subsection per object, in increasing number order.
    QList<QPair<int, qint64>> entries{{root, catalogAt}, {newInfo, infoAt}};
    std::sort(entries.begin(), entries.end());
    for (const auto &e : entries)
        update += QByteArray::number(e.first) + " 1\n" + xrefEntry(e.second);
    update += "trailer\n<< /Size " + QByteArray::number(objectCount) + " /Root " + QByteArray::number(root) +
              " 0 R /Info " + QByteArray::number(newInfo) + " 0 R /Prev " + QByteArray::number(prevXref) +
              " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";

    if (!file.seek(size) || file.write(update) != update.size())
        return fail(file.errorString());
    // Header: "%PDF-1.x" -> "%PDF-1.7", same length.
    file.seek(0);
    const QByteArray header = file.read(8);
    if (!header.startsWith("%PDF-1."))
        return fail(QStringLiteral("cabeçalho PDF inesperado"));
    file.seek(7);
    file.write("7");
    return file.flush() || fail(file.errorString());
}

} // namespace report
