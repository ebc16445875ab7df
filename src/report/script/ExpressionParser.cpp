/*
 * Turns an expression source string into a tree of Expression::Node values by recursive descent,
 * with a cursor m_pos moving through m_s. Precedence runs from expression() (comparisons) through
 * simple() (+, -, or, xor) and term() (*, /, div, mod, and, shl, shr) down to factor(), which
 * reads literals, unary operators, parentheses, references, set literals and identifiers. Names
 * are resolved during the parse: dataset, variable and aggregate indexes come from the
 * ExpressionScope, functions from BuiltinFunctions and system variables from a fixed table. Every
 * error goes through fail(), which keeps the first message and returns nullptr, and each level
 * stops building once a sub-parse returns nullptr.
 */
#include "report/script/ExpressionParser.h"

#include "report/script/BuiltinFunctions.h"

namespace report
{

namespace
{

// An identifier starts with a letter or underscore; digits may follow only after the first
// character (isIdentChar).
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Maps a name, ignoring case, to its SystemVariable number; Page, TotalPages and Line take an
// optional trailing '#'. Returns -1 for any other name, which callers read as "not a system
// variable".
int systemVariable(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("page#") || n == QLatin1String("page"))
        return int(SystemVariable::Page);
    if (n == QLatin1String("totalpages#") || n == QLatin1String("totalpages"))
        return int(SystemVariable::TotalPages);
    if (n == QLatin1String("line#") || n == QLatin1String("line"))
        return int(SystemVariable::Line);
    if (n == QLatin1String("date"))
        return int(SystemVariable::Date);
    if (n == QLatin1String("time"))
        return int(SystemVariable::Time);
    if (n == QLatin1String("now"))
        return int(SystemVariable::Now);
    return -1;
}

} // namespace

// Keeps only the first message, so outer levels returning fail() while unwinding from a nested
// failure cannot overwrite the precise cause. Returns nullptr so callers can write "return
// fail(...)".
ExpressionParser::NodePtr ExpressionParser::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return nullptr;
}

void ExpressionParser::skipSpaces()
{
    while (m_pos < m_s.size() && m_s[m_pos].isSpace())
        ++m_pos;
}

// Matches case-sensitively at the cursor. Leading spaces are consumed even when the symbol does
// not match.
bool ExpressionParser::acceptSymbol(const QString &symbol)
{
    skipSpaces();
    if (m_s.mid(m_pos, symbol.size()) != symbol)
        return false;
    m_pos += symbol.size();
    return true;
}

// Matches case-insensitively and also requires that no identifier character follows, so "order" is
// not read as the keyword "or" followed by "der".
bool ExpressionParser::acceptWord(const QString &word)
{
    skipSpaces();
    if (m_s.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (isIdentChar(peek(word.size())))
        return false;
    m_pos += word.size();
    return true;
}

// May return an empty string when no identifier character is at the cursor; callers test for that.
// A single '#' directly after the word is included, as in "Page#".
QString ExpressionParser::readWord()
{
    skipSpaces();
    const qsizetype start = m_pos;
    while (m_pos < m_s.size() && isIdentChar(m_s[m_pos]))
        ++m_pos;
    if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('#')) // Page#, Line#, TotalPages#
        ++m_pos;
    return m_s.mid(start, m_pos - start);
}

// If either operand is null the parse has already failed, and null is returned so the failure
// propagates.
ExpressionParser::NodePtr ExpressionParser::binary(const QString &op, NodePtr a, NodePtr b)
{
    if (!a || !b)
        return nullptr;
    auto n = std::make_shared<Expression::Node>();
    n->kind = Expression::Node::Kind::Binary;
    n->op = op;
    n->args = {std::move(a), std::move(b)};
    return n;
}

// Text left over after a complete expression is an error; for example "1 2" parses 1 and then
// fails at "2".
std::shared_ptr<const Expression::Node> ExpressionParser::parse()
{
    NodePtr root = expression();
    if (root && !atEnd())
        return fail(QStringLiteral("texto inesperado \"%1\"").arg(m_s.mid(m_pos)));
    return root;
}

// Lowest-precedence, left-associative level, so "a = b = c" becomes (a = b) = c. The two-character
// operators are tried first so that "<=" is not split into "<" and "=".
ExpressionParser::NodePtr ExpressionParser::expression()
{
    NodePtr left = simple();
    while (left) {
        QString op;
        for (const char *candidate : {"<>", "<=", ">=", "=", "<", ">"})
            if (acceptSymbol(QLatin1String(candidate))) {
                op = QLatin1String(candidate);
                break;
            }
        if (op.isEmpty())
            break;
        left = binary(op, left, simple());
    }
    return left;
}

// Additive level, left-associative: "1 - 2 - 3" becomes (1 - 2) - 3.
ExpressionParser::NodePtr ExpressionParser::simple()
{
    NodePtr left = term();
    while (left) {
        QString op;
        if (acceptSymbol(QStringLiteral("+")))
            op = QStringLiteral("+");
        else if (acceptSymbol(QStringLiteral("-")))
            op = QStringLiteral("-");
        else if (acceptWord(QStringLiteral("or")))
            op = QStringLiteral("or");
        else if (acceptWord(QStringLiteral("xor")))
            op = QStringLiteral("xor");
        else
            break;
        left = binary(op, left, term());
    }
    return left;
}

// Multiplicative level, binding tighter than simple(): "a + b * c" becomes a + (b * c). Word
// operators go through acceptWord, so an identifier such as "divisor" is not split into "div" and
// "isor".
ExpressionParser::NodePtr ExpressionParser::term()
{
    NodePtr left = factor();
    while (left) {
        QString op;
        if (acceptSymbol(QStringLiteral("*")))
            op = QStringLiteral("*");
        else if (acceptSymbol(QStringLiteral("/")))
            op = QStringLiteral("/");
        else
            for (const char *word : {"div", "mod", "and", "shl", "shr"})
                if (acceptWord(QLatin1String(word))) {
                    op = QLatin1String(word);
                    break;
                }
        if (op.isEmpty())
            break;
        left = binary(op, left, factor());
    }
    return left;
}

ExpressionParser::NodePtr ExpressionParser::factor()
{
    skipSpaces();
    // Running out of input where an operand is expected, as after a trailing "+", is an error.
    if (m_pos >= m_s.size())
        return fail(QStringLiteral("expressão incompleta"));
    const QChar c = peek();
    // The node defaults to a Constant; each branch that returns it either sets value or changes
    // kind.
    auto node = std::make_shared<Expression::Node>();

    // The inner expression is returned as it is, with no node for the parentheses.
    if (c == QLatin1Char('(')) {
        ++m_pos;
        NodePtr inner = expression();
        if (inner && !acceptSymbol(QStringLiteral(")")))
            return fail(QStringLiteral("falta \")\""));
        return inner;
    }
    // acceptWord runs only when c is not a sign, and it has already consumed "not". The sign
    // characters are consumed by hand. c still holds the character seen before "not", which tells
    // the three cases apart.
    if (c == QLatin1Char('-') || c == QLatin1Char('+') || acceptWord(QStringLiteral("not"))) {
        if (c == QLatin1Char('-') || c == QLatin1Char('+'))
            ++m_pos;
        node->kind = Expression::Node::Kind::Unary;
        node->op = c == QLatin1Char('-')   ? QStringLiteral("-")
                   : c == QLatin1Char('+') ? QStringLiteral("+")
                                           : QStringLiteral("not");
        // Recursing into factor() makes unary operators bind tighter than any binary one: "-a * b"
        // is (-a) * b and "not a = b" is (not a) = b.
        NodePtr operand = factor();
        if (!operand)
            return nullptr;
        node->args = {operand};
        return node;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
        // Pascal strings: 'it''s', and character codes #13#10 glued to them.
        QString text;
        // Quoted pieces and #n codes must follow each other with no spaces between them. The loop
        // joins them all into one string Constant.
        while (m_pos < m_s.size() && (peek() == QLatin1Char('\'') || peek() == QLatin1Char('#'))) {
            if (peek() == QLatin1Char('#')) {
                ++m_pos;
                const qsizetype start = m_pos;
                while (m_pos < m_s.size() && m_s[m_pos].isDigit())
                    ++m_pos;
                // A '#' without digits after it is an error. Otherwise the decimal digits give the
                // code of a single character that is appended.
                if (start == m_pos)
                    return fail(QStringLiteral("código de caractere inválido"));
                text += QChar(m_s.mid(start, m_pos - start).toInt());
                continue;
            }
            ++m_pos;
            for (;;) {
                if (m_pos >= m_s.size())
                    return fail(QStringLiteral("texto sem o apóstrofo final"));
                if (m_s[m_pos] == QLatin1Char('\'')) {
                    // Inside quotes, two apostrophes stand for one, so 'it''s' gives it's.
                    if (peek(1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                text += m_s[m_pos++];
            }
        }
        node->value = text;
        return node;
    }
    // ".5" is accepted because of the digit check after the dot. A '.' or an exponent makes the
    // value a double ("1.5e3" gives 1500.0); otherwise it is a qlonglong ("12" gives 12).
    if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit())) {
        const qsizetype start = m_pos;
        bool isFloat = false;
        while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == QLatin1Char('.'))) {
            if (m_s[m_pos] == QLatin1Char('.'))
                isFloat = true;
            ++m_pos;
        }
        if (m_pos < m_s.size() && (m_s[m_pos] == QLatin1Char('e') || m_s[m_pos] == QLatin1Char('E'))) {
            isFloat = true;
            ++m_pos;
            // The exponent sign is optional, so "2e3" and "2e+3" read the same.
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))
                ++m_pos;
            while (m_pos < m_s.size() && m_s[m_pos].isDigit())
                ++m_pos;
        }
        const QString number = m_s.mid(start, m_pos - start);
        if (isFloat)
            node->value = number.toDouble();
        else
            node->value = number.toLongLong();
        return node;
    }
    if (c == QLatin1Char('$')) {
        // "$FF" reads the word "FF" and converts it from base 16, giving 255. A word that is not
        // valid hex gives 0.
        ++m_pos;
        node->value = readWord().toLongLong(nullptr, 16);
        return node;
    }
    if (c == QLatin1Char('<')) {
        // A reference: up to the matching '>' outside double quotes.
        qsizetype i = m_pos + 1;
        bool quoted = false;
        while (i < m_s.size() && (quoted || m_s[i] != QLatin1Char('>'))) {
            if (m_s[i] == QLatin1Char('"'))
                quoted = !quoted;
            ++i;
        }
        if (i >= m_s.size())
            return fail(QStringLiteral("falta \">\""));
        // The text between the brackets, without the brackets, goes to reference(), and the cursor
        // moves past the '>'.
        const QString inside = m_s.mid(m_pos + 1, i - m_pos - 1);
        m_pos = i + 1;
        return reference(inside);
    }
    if (c == QLatin1Char('[')) {
        // A set literal, e.g. [rfReplaceAll, rfIgnoreCase].
        ++m_pos;
        node->kind = Expression::Node::Kind::Set;
        // An element that starts with an identifier is kept as the bare word in a string Constant
        // and is not resolved; any other element is parsed as an expression. Commas are optional,
        // so "[a b]" also gives two items, and "[x + 1]" gives the items "x" and +1.
        while (!acceptSymbol(QStringLiteral("]"))) {
            // End of input before ']' is an error.
            if (atEnd())
                return fail(QStringLiteral("falta \"]\""));
            const QString word = isIdentStart(peek()) ? readWord() : QString();
            if (word.isEmpty()) {
                NodePtr item = expression();
                if (!item)
                    return nullptr;
                node->args.push_back(item);
            } else {
                auto item = std::make_shared<Expression::Node>();
                item->value = word;
                node->args.push_back(item);
            }
            acceptSymbol(QStringLiteral(","));
        }
        return node;
    }
    if (isIdentStart(c))
        return identifier();
    // Any other character where an operand is expected is an error.
    return fail(QStringLiteral("caractere inesperado \"%1\"").arg(c));
}

ExpressionParser::NodePtr ExpressionParser::reference(const QString &text)
{
    // A ." after a non-empty dataset name makes this a field reference: ds."NAME" gives dataset
    // "ds" (trimmed) and field NAME with its closing quote removed. The dataset name is kept in
    // value next to the index that the scope returns.
    const qsizetype dot = text.indexOf(QLatin1String(".\""));
    auto node = std::make_shared<Expression::Node>();
    if (dot > 0) {
        const QString dataset = text.left(dot).trimmed();
        QString field = text.mid(dot + 2);
        if (field.endsWith(QLatin1Char('"')))
            field.chop(1);
        node->kind = Expression::Node::Kind::Field;
        node->index = m_scope.datasetIndex(dataset);
        node->name = field;
        node->value = dataset;
        return node;
    }
    // Any other text is treated as a whole name. Scope variables are tried before system
    // variables, so a variable named Page hides the built-in one.
    const QString name = text.trimmed();
    const int variable = m_scope.variableIndex(name);
    if (variable >= 0) {
        node->kind = Expression::Node::Kind::Variable;
        node->index = variable;
        return node;
    }
    const int system = systemVariable(name);
    if (system >= 0) {
        node->kind = Expression::Node::Kind::System;
        node->index = system;
        return node;
    }
    return fail(QStringLiteral("variável desconhecida <%1>").arg(name));
}

// SUM(<expression>, BandName[, flags]), AVG(...) and COUNT(BandName[, flags]).
ExpressionParser::NodePtr ExpressionParser::aggregate(const QString &function)
{
    // Entered with the cursor just past "(". COUNT takes no value expression. For the other
    // functions, the value is parsed as a node and its trimmed source text is also kept, so that
    // the scope can identify the aggregate by name, text and band.
    auto node = std::make_shared<Expression::Node>();
    node->kind = Expression::Node::Kind::Aggregate;
    node->name = function.toUpper();
    QString argument;
    if (node->name != QLatin1String("COUNT")) {
        skipSpaces();
        const qsizetype start = m_pos;
        NodePtr value = expression();
        if (!value)
            return nullptr;
        argument = m_s.mid(start, m_pos - start).trimmed();
        node->args.push_back(value);
        if (!acceptSymbol(QStringLiteral(",")))
            return fail(QStringLiteral("%1 precisa do nome da banda de dados").arg(function));
    }
    // The band is a bare word, not an expression: SUM(<ds."V">, MasterData1) gives argument
    // <ds."V"> and band MasterData1.
    const QString band = readWord();
    if (band.isEmpty())
        return fail(QStringLiteral("%1 precisa do nome da banda de dados").arg(function));
    // Flag expressions are checked for syntax, and their results are thrown away.
    while (acceptSymbol(QStringLiteral(","))) // flags (count invisible bands, running total): not used
        if (!expression())
            return nullptr;
    if (!acceptSymbol(QStringLiteral(")")))
        return fail(QStringLiteral("falta \")\" em %1").arg(function));
    // The scope decides whether it can serve this aggregate; a negative index rejects it.
    node->index = m_scope.aggregateIndex(node->name, argument, band);
    if (node->index < 0)
        return fail(QStringLiteral("a função de agregação %1 não é suportada aqui").arg(function));
    return node;
}

ExpressionParser::NodePtr ExpressionParser::identifier()
{
    // A dataset field without angle brackets: frxDados."DESCRICAO" (the name may hold blanks).
    qsizetype i = m_pos;
    // This lookahead does not move the cursor. It scans letters, digits, underscores and spaces to
    // see whether a ." follows, which would make the text a field reference.
    while (i < m_s.size() && (isIdentChar(m_s[i]) || m_s[i] == QLatin1Char(' ')))
        ++i;
    if (m_s.mid(i, 2) == QLatin1String(".\"")) {
        // The field name runs to the next double quote. The whole span, dataset name included,
        // goes to reference(), which splits it.
        const qsizetype close = m_s.indexOf(QLatin1Char('"'), i + 2);
        if (close < 0)
            return fail(QStringLiteral("falta o \" final do campo"));
        const QString text = m_s.mid(m_pos, close + 1 - m_pos);
        m_pos = close + 1;
        return reference(text);
    }

    const QString word = readWord();
    const QString lower = word.toLower();
    auto node = std::make_shared<Expression::Node>();
    // The literals true/false and null/nil are checked before functions and variables, so no
    // function or variable with those names can replace them.
    if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
        node->value = lower == QLatin1String("true");
        return node;
    }
    if (lower == QLatin1String("null") || lower == QLatin1String("nil")) {
        node->value = QVariant();
        return node;
    }
    // An aggregate name is handled as an aggregate only when "(" follows. Without "(" it falls
    // through to the function, variable and system lookups, and if those fail it reaches the
    // aggregate-specific error below.
    if (BuiltinFunctions::isAggregate(word) && acceptSymbol(QStringLiteral("(")))
        return aggregate(word);
    const int function = BuiltinFunctions::lookup(word);
    if (function >= 0) {
        node->kind = Expression::Node::Kind::Call;
        node->index = function;
        node->name = word;
        // Parentheses are optional: a bare function name is a call with no arguments. "f()" also
        // gives zero arguments. In every case the count is then checked against the counts the
        // function accepts.
        if (acceptSymbol(QStringLiteral("("))) {
            if (!acceptSymbol(QStringLiteral(")"))) {
                do {
                    NodePtr arg = expression();
                    if (!arg)
                        return nullptr;
                    node->args.push_back(arg);
                } while (acceptSymbol(QStringLiteral(",")));
                if (!acceptSymbol(QStringLiteral(")")))
                    return fail(QStringLiteral("falta \")\" em %1").arg(word));
            }
        }
        if (!BuiltinFunctions::acceptsArgumentCount(function, int(node->args.size())))
            return fail(QStringLiteral("número de argumentos errado em %1").arg(word));
        return node;
    }
    // As in reference(), scope variables come before system variables.
    const int variable = m_scope.variableIndex(word);
    if (variable >= 0) {
        node->kind = Expression::Node::Kind::Variable;
        node->index = variable;
        return node;
    }
    const int system = systemVariable(word);
    if (system >= 0) {
        node->kind = Expression::Node::Kind::System;
        node->index = system;
        // A system variable may be followed by an empty pair of parentheses, as in Date();
        // anything inside them is an error.
        if (acceptSymbol(QStringLiteral("(")) && !acceptSymbol(QStringLiteral(")")))
            return fail(QStringLiteral("falta \")\" em %1").arg(word));
        return node;
    }
    if (BuiltinFunctions::isAggregate(word))
        return fail(QStringLiteral("a função de agregação %1 não é suportada").arg(word));
    return fail(QStringLiteral("identificador desconhecido \"%1\"").arg(word));
}

} // namespace report
