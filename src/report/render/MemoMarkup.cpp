/*
 * Converts a small HTML-like markup into plain text plus formatting ranges. parse() walks the
 * string once, appending characters and decoded entities to the text, and tracks open tags in a
 * State of nesting counters and a colour stack. Each known tag closes the current run, whose
 * format was captured when the run opened. Only non-plain runs with text are stored as (start,
 * length, format). Unknown tags are dropped from the text and leave the formats unchanged.
 */
#include "report/render/MemoMarkup.h"

#include <QRegularExpression>

namespace report
{

namespace
{

// Counters rather than flags keep nested tags of the same kind in effect until the last one
// closes.
struct State {
    int bold = 0, italic = 0, underline = 0, strike = 0, sub = 0, sup = 0;
    QList<QColor> colors;

    QTextCharFormat format() const
    {
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (underline)
            f.setFontUnderline(true);
        if (strike)
            f.setFontStrikeOut(true);
        // Subscript wins when both sub and sup are open.
        if (sub)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (sup)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        // The colour of the innermost open font tag applies.
        if (!colors.isEmpty())
            f.setForeground(colors.last());
        return f;
    }
    bool plain() const
    {
        return !bold && !italic && !underline && !strike && !sub && !sup && colors.isEmpty();
    }
};

// Names in the delphiNames list are matched case-insensitively first. Anything else goes to
// QColor::fromString, such as "#ff0000", and an unparsable value falls back to black.
QColor parseColor(QString value)
{
    value = value.trimmed();
    static const QList<QPair<QString, QColor>> delphiNames = {
        {QStringLiteral("clblack"), Qt::black},
        {QStringLiteral("clred"), Qt::red},
        {QStringLiteral("clgreen"), QColor(0, 128, 0)},
        {QStringLiteral("clblue"), Qt::blue},
        {QStringLiteral("clnavy"), QColor(0, 0, 128)},
        {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clgray"), QColor(128, 128, 128)},
        {QStringLiteral("clwhite"), Qt::white},
    };
    for (const auto &n : delphiNames)
        if (value.compare(n.first, Qt::CaseInsensitive) == 0)
            return n.second;
    QColor c = QColor::fromString(value);
    return c.isValid() ? c : QColor(Qt::black);
}

// Receives the entity name between & and ;. Known names and decimal or #x hex code points are
// decoded, so "#65" gives "A". Anything else, including an unparsable number, is returned with its
// & and ; restored, so the text shows it unchanged.
QString decodeEntity(const QString &name)
{
    if (name == QLatin1String("amp"))
        return QStringLiteral("&");
    if (name == QLatin1String("lt"))
        return QStringLiteral("<");
    if (name == QLatin1String("gt"))
        return QStringLiteral(">");
    if (name == QLatin1String("quot"))
        return QStringLiteral("\"");
    if (name == QLatin1String("nbsp"))
        return QString(QChar(0xA0));
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code =
            name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
        if (ok)
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    }
    return QLatin1Char('&') + name + QLatin1Char(';');
}

} // namespace

MemoMarkup MemoMarkup::parse(const QString &html)
{
    static const QRegularExpression colorAttr(QStringLiteral("color\\s*=\\s*[\"']?([^\"'\\s>]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    MemoMarkup out;
    State state;
    int runStart = 0;
    QTextCharFormat runFormat;
    bool runPlain = true;
    // Ends the current run at the current text length and opens a new one with the state as it is
    // now, so each run keeps the format in effect while its text was appended. For "a<b>bc</b>d",
    // the plain run "a" is dropped at <b>, and the run (1, 2, bold) is stored at </b>.
    auto closeRun = [&] {
        if (!runPlain && out.text.size() > runStart)
            out.formats.append({runStart, int(out.text.size()) - runStart, runFormat});
        runStart = int(out.text.size());
        runFormat = state.format();
        runPlain = state.plain();
    };
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('&')) {
            const qsizetype end = html.indexOf(QLatin1Char(';'), i);
            // An & starts an entity only when a ; follows within 8 characters; otherwise the next
            // check keeps the & as a literal character.
            if (end > i && end - i <= 8) {
                out.text += decodeEntity(html.mid(i + 1, end - i - 1));
                i = end;
                continue;
            }
        }
        if (c != QLatin1Char('<')) {
            out.text += c;
            continue;
        }
        const qsizetype end = html.indexOf(QLatin1Char('>'), i);
        // A < with no closing > is not a tag, so the rest of the input is copied as text.
        if (end < 0) {
            out.text += html.mid(i);
            break;
        }
        const QString tag = html.mid(i + 1, end - i - 1).trimmed();
        const bool closing = tag.startsWith(QLatin1Char('/'));
        // The tag name is the first space-separated word, lower-cased, so attributes are ignored
        // for every tag except font.
        const QString name = (closing ? tag.mid(1) : tag).section(QLatin1Char(' '), 0, 0).toLower();
        const int delta = closing ? -1 : 1;
        // Clamping at zero stops a stray closing tag from leaving a counter negative and hiding a
        // later opening tag.
        auto bump = [&](int &counter) { counter = qMax(0, counter + delta); };
        bool known = true;
        if (name == QLatin1String("b") || name == QLatin1String("strong"))
            bump(state.bold);
        else if (name == QLatin1String("i") || name == QLatin1String("em"))
            bump(state.italic);
        else if (name == QLatin1String("u"))
            bump(state.underline);
        else if (name == QLatin1String("s") || name == QLatin1String("strike"))
            bump(state.strike);
        else if (name == QLatin1String("sub"))
            bump(state.sub);
        else if (name == QLatin1String("sup"))
            bump(state.sup);
        else if (name == QLatin1String("font")) {
            // A closing font tag pops the innermost colour; an opening one pushes its color
            // attribute, or black when it has none.
            if (closing) {
                if (!state.colors.isEmpty())
                    state.colors.removeLast();
            } else {
                const auto m = colorAttr.match(tag);
                state.colors.append(m.hasMatch() ? parseColor(m.captured(1)) : QColor(Qt::black));
            }
        } else if (name == QLatin1String("br") || name == QLatin1String("br/")) {
            out.text += QLatin1Char('\n');
            // A line break changes no format, so it does not close the run.
            known = false;
        } else
            known = false;
        if (known)
            closeRun();
        i = end;
    }
    // Flushes the last run, which the loop leaves open.
    closeRun();
    return out;
}

} // namespace report
