/*
 * Compiles memo text with delimited expressions into an ordered list of literal and expression
 * parts, and renders that list for the current record. compile() finds each open delimiter, finds
 * its matching close with findClose, separates an inline format with splitInlineFormat, and
 * compiles the remaining source. Expressions that fail to compile are still stored as parts, and
 * their messages go to m_errors. render() evaluates each expression against the EvaluationContext
 * and formats the result through ValueFormatter::display.
 */
#include "report/script/TextTemplate.h"

namespace report
{

namespace
{

// End of an expression that starts after the open delimiter at `from`: the matching close
// delimiter, skipping Pascal strings and nested pairs. -1 when there is none.
qsizetype findClose(const QString &text, qsizetype from, const QString &open, const QString &close)
{
    // Apostrophes switch a quoted state in which delimiters are ignored, so a ']' inside a Pascal
    // string does not end the expression. The close delimiter is tested before the open one, and
    // each further open raises the depth: "a[1]]" after the first '[' closes at the second ']'.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (text.mid(i, close.size()) == close) {
            if (depth == 0)
                return i;
            --depth;
        } else if (text.mid(i, open.size()) == open) {
            ++depth;
        }
    }
    return -1;
}

// Splits "expr #n%2,2m" into the expression and its inline format.
bool splitInlineFormat(QString *expression, DisplayFormat *format)
{
    bool quoted = false;
    // The format starts at the first unquoted " #" followed by n, d or b in either case:
    // "<ds."PRECO"> #n%2,2m" leaves "<ds."PRECO">" with formatStr "%2,2m". A " #" followed by any
    // other character is skipped, so a character code such as " #13" stays in the expression.
    for (qsizetype i = 0; i + 2 < expression->size(); ++i) {
        const QChar c = expression->at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char(' ') || expression->at(i + 1) != QLatin1Char('#'))
            continue;
        const QChar kind = expression->at(i + 2).toLower();
        if (kind == QLatin1Char('n'))
            format->kind = DisplayFormat::Kind::Numeric;
        else if (kind == QLatin1Char('d'))
            format->kind = DisplayFormat::Kind::DateTime;
        else if (kind == QLatin1Char('b'))
            format->kind = DisplayFormat::Kind::Boolean;
        else
            continue;
        format->formatStr = expression->mid(i + 3);
        // Cutting at i also drops the space before '#'. compile() trims the source later anyway.
        expression->truncate(i);
        return true;
    }
    return false;
}

} // namespace

TextTemplate TextTemplate::compile(const QString &text, const ExpressionScope &scope,
                                   const QPair<QString, QString> &delimiters, bool allowExpressions)
{
    TextTemplate t;
    const QString &open = delimiters.first;
    const QString &close = delimiters.second;
    QString literal;
    qsizetype i = 0;
    // With allowExpressions false, the loop never runs and the whole text becomes one literal
    // part. An open delimiter with no matching close stops the scan, and the rest of the text,
    // that delimiter included, stays literal.
    while (allowExpressions && i < text.size()) {
        const qsizetype start = text.indexOf(open, i);
        if (start < 0)
            break;
        const qsizetype end = findClose(text, start + open.size(), open, close);
        if (end < 0)
            break;
        literal += text.mid(i, start - i);
        QString source = text.mid(start + open.size(), end - start - open.size());
        Part part;
        part.hasInlineFormat = splitInlineFormat(&source, &part.inlineFormat);
        auto expression = std::make_shared<Expression>(Expression::compile(source.trimmed(), scope));
        if (!expression->isValid())
            t.m_errors.append(QStringLiteral("%1%2%3: %4").arg(open, source, close, expression->error()));
        // The pending literal is stored before the expression so the parts keep the order they
        // have in the text. Literal runs between expressions are merged into one part.
        if (!literal.isEmpty()) {
            t.m_parts.push_back(Part{literal, nullptr, false, {}});
            literal.clear();
        }
        part.expression = expression;
        t.m_parts.push_back(part);
        t.m_constant = false;
        i = end + close.size();
    }
    literal += text.mid(i);
    if (!literal.isEmpty())
        t.m_parts.push_back(Part{literal, nullptr, false, {}});
    return t;
}

bool TextTemplate::usesSystemVariable(SystemVariable v) const
{
    // Literal parts have no expression and are skipped.
    for (const auto &p : m_parts)
        if (p.expression && p.expression->usesSystemVariable(v))
            return true;
    return false;
}

QString TextTemplate::render(EvaluationContext &context, const ValueFormatter &formatter,
                             const DisplayFormat &format, bool hideZeros) const
{
    QString out;
    for (const auto &p : m_parts) {
        if (!p.expression) {
            out += p.literal;
            continue;
        }
        const QVariant value = p.expression->evaluate(context);
        int dataset = -1;
        QString field;
        // Currency display applies only when the expression is a plain field reference that the
        // context marks as a currency field. An inline format, when present, replaces the object's
        // format.
        const bool currency =
            p.expression->isFieldReference(&dataset, &field) && context.isCurrencyField(dataset, field);
        out += formatter.display(value, p.hasInlineFormat ? p.inlineFormat : format, hideZeros, currency);
    }
    return out;
}

} // namespace report
