/*
 * Evaluates compiled expression trees. compile() hands the source to ExpressionParser, which
 * resolves names against the scope into indices stored in each Node. evaluate() walks the tree
 * recursively. It reads fields, variables, system values and aggregates from the
 * EvaluationContext, sends operators to arithmetic() and sends function calls to BuiltinFunctions.
 * The tree is held as const after parsing, and one default ValueFormatter serves every text
 * conversion.
 */
#include "report/script/Expression.h"

#include "report/script/BuiltinFunctions.h"
#include "report/script/ExpressionParser.h"
#include "report/script/ValueFormatter.h"

#include <cmath>
#include <functional>

namespace report
{

namespace
{

using Node = Expression::Node;

// One static formatter, built on first use, is shared by every evaluation.
const ValueFormatter &formatter()
{
    static const ValueFormatter f;
    return f;
}

bool isInteger(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
           t == QMetaType::ULongLong;
}

bool isNumeric(const QVariant &v)
{
    return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isDate(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

double dateNumber(const QVariant &v)
{
    QDateTime dt;
    ValueFormatter::toDateTime(v, &dt);
    // Dates become days since 1899-12-30 with the time as a fraction: 1900-01-01 12:00 gives 2.5.
    // If the conversion fails, dt stays invalid and msecsTo returns 0.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(dt) / 86400000.0;
}

double asNumber(const QVariant &v)
{
    return isDate(v) ? dateNumber(v) : BuiltinFunctions::number(v);
}

int compare(const QVariant &a, const QVariant &b)
{
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    // Two strings, or a string against a value that is neither string nor number (such as a date
    // or boolean), compare as text.
    if ((aText && bText) || ((aText || bText) && !(isNumeric(a) || isNumeric(b))))
        return BuiltinFunctions::text(a, formatter()).compare(BuiltinFunctions::text(b, formatter()));
    double x = 0, y = 0;
    // A string against a number compares numerically only if the string converts; otherwise both
    // sides fall back to text comparison.
    if (aText && !ValueFormatter::toNumber(a, &x))
        return BuiltinFunctions::text(a, formatter()).compare(BuiltinFunctions::text(b, formatter()));
    if (bText && !ValueFormatter::toNumber(b, &y))
        return BuiltinFunctions::text(a, formatter()).compare(BuiltinFunctions::text(b, formatter()));
    x = asNumber(a);
    y = asNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    // '+' concatenates as soon as either side is a string, using the formatter's text for the
    // other side.
    if (op == QLatin1String("+") && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return BuiltinFunctions::text(a, formatter()) + BuiltinFunctions::text(b, formatter());
    if (op == QLatin1String("and") || op == QLatin1String("or") || op == QLatin1String("xor")) {
        // Two integers combine bitwise (6 and 3 gives 2); any other pair is treated as booleans.
        if (isInteger(a) && isInteger(b)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return op == QLatin1String("and") ? (x & y) : op == QLatin1String("or") ? (x | y) : (x ^ y);
        }
        const bool x = BuiltinFunctions::truth(a), y = BuiltinFunctions::truth(b);
        return op == QLatin1String("and") ? (x && y) : op == QLatin1String("or") ? (x || y) : (x != y);
    }
    if (op == QLatin1String("div") || op == QLatin1String("mod") || op == QLatin1String("shl") ||
        op == QLatin1String("shr")) {
        const qint64 x = qint64(std::trunc(asNumber(a))), y = qint64(std::trunc(asNumber(b)));
        // Shift counts are masked to 0..63, so 1 shl 65 gives 2.
        if (op == QLatin1String("shl"))
            return x << (y & 63);
        if (op == QLatin1String("shr"))
            return x >> (y & 63);
        // div and mod by zero give a null value instead of dividing.
        if (y == 0)
            return {};
        return op == QLatin1String("div") ? x / y : x % y;
    }
    const double x = asNumber(a), y = asNumber(b);
    // Pairs of integer types keep 64-bit integer results for +, - and *. '/' always gives a double
    // (7 / 2 is 3.5), and a zero divisor gives null.
    const bool integers = isInteger(a) && isInteger(b);
    if (op == QLatin1String("+"))
        return integers ? QVariant(a.toLongLong() + b.toLongLong()) : QVariant(x + y);
    if (op == QLatin1String("-"))
        return integers ? QVariant(a.toLongLong() - b.toLongLong()) : QVariant(x - y);
    if (op == QLatin1String("*"))
        return integers ? QVariant(a.toLongLong() * b.toLongLong()) : QVariant(x * y);
    if (op == QLatin1String("/"))
        return y == 0.0 ? QVariant() : QVariant(x / y);
    // Every remaining operator is a comparison; an unknown operator falls through to null.
    const int c = compare(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    if (op == QLatin1String(">="))
        return c >= 0;
    return {};
}

QVariant evaluateNode(const Node &n, EvaluationContext &ctx)
{
    switch (n.kind) {
    case Node::Kind::Constant:
        return n.value;
    case Node::Kind::Field:
        // A field the scope could not resolve has a negative index and reads as null.
        return n.index < 0 ? QVariant() : ctx.fieldValue(n.index, n.name);
    case Node::Kind::Variable:
        return ctx.variableValue(n.index);
    case Node::Kind::System:
        return ctx.systemValue(SystemVariable(n.index));
    case Node::Kind::Unary: {
        const QVariant v = evaluateNode(*n.args[0], ctx);
        if (n.op == QLatin1String("not"))
            return isInteger(v) ? QVariant(~v.toLongLong()) : QVariant(!BuiltinFunctions::truth(v));
        if (n.op == QLatin1String("-"))
            return isInteger(v) ? QVariant(-v.toLongLong()) : QVariant(-asNumber(v));
        return v;
    }
    case Node::Kind::Binary: {
        const QVariant a = evaluateNode(*n.args[0], ctx);
        // Pascal evaluates boolean 'and'/'or' fully, but short-circuiting gives the same values.
        if (a.typeId() == QMetaType::Bool && n.op == QLatin1String("and") && !a.toBool())
            return false;
        if (a.typeId() == QMetaType::Bool && n.op == QLatin1String("or") && a.toBool())
            return true;
        // Short-circuiting happens only when the left value is a real Bool; other types evaluate
        // both sides.
        return arithmetic(n.op, a, evaluateNode(*n.args[1], ctx));
    }
    case Node::Kind::Call: {
        // IIF evaluates only the chosen branch; the other branch is never evaluated.
        if (BuiltinFunctions::isIif(n.index))
            return BuiltinFunctions::truth(evaluateNode(*n.args[0], ctx)) ? evaluateNode(*n.args[1], ctx)
                                                                          : evaluateNode(*n.args[2], ctx);
        QVariantList args;
        args.reserve(qsizetype(n.args.size()));
        for (const auto &a : n.args)
            args.append(evaluateNode(*a, ctx));
        return BuiltinFunctions::call(n.index, args, formatter());
    }
    case Node::Kind::Aggregate:
        return ctx.aggregateValue(n.index);
    // Set literals become a QVariantList, which StringReplace reads as flags and Format reads as
    // its values.
    case Node::Kind::Set: {
        QVariantList items;
        for (const auto &a : n.args)
            items.append(evaluateNode(*a, ctx));
        return items;
    }
    }
    return {};
}

bool uses(const Node &n, SystemVariable v)
{
    // Depth-first search that stops at the first System node for this variable.
    if (n.kind == Node::Kind::System && n.index == int(v))
        return true;
    for (const auto &a : n.args)
        if (uses(*a, v))
            return true;
    return false;
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

Expression Expression::compile(const QString &source, const ExpressionScope &scope)
{
    Expression e;
    e.m_source = source;
    ExpressionParser parser(source, scope);
    e.m_root = parser.parse();
    // A null root marks failure; the parser's error is kept and evaluate() then yields null.
    if (!e.m_root)
        e.m_error = parser.error();
    return e;
}

bool Expression::usesSystemVariable(SystemVariable v) const
{
    return m_root && uses(*m_root, v);
}

bool Expression::isFieldReference(int *dataset, QString *field) const
{
    // Only a bare field at the root counts. The outputs are written only when the result is true,
    // so both pointers must be valid in that case.
    if (!m_root || m_root->kind != Node::Kind::Field)
        return false;
    *dataset = m_root->index;
    *field = m_root->name;
    return true;
}

QList<QPair<QString, QString>> Expression::fieldReferences() const
{
    QList<QPair<QString, QString>> out;
    // std::function lets the lambda call itself recursively.
    std::function<void(const Node &)> walk = [&](const Node &n) {
        if (n.kind == Node::Kind::Field)
            out.append({n.value.toString(), n.name});
        for (const auto &a : n.args)
            walk(*a);
    };
    if (m_root)
        walk(*m_root);
    return out;
}

QVariant Expression::evaluate(EvaluationContext &context) const
{
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

} // namespace report
