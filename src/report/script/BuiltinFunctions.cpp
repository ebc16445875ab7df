/*
 * Implements the Pascal-style standard functions that expressions call. A case-insensitive name
 * table maps each name to an Fn number and an argument range. lookup() and acceptsArgumentCount()
 * let a parser resolve names and check argument counts. call() later dispatches on that same
 * number with already evaluated arguments. truth(), text() and number() are the shared conversions
 * that treat any QVariant as a boolean, string or double, with formatting delegated to
 * ValueFormatter.
 */
#include "report/script/BuiltinFunctions.h"

#include "report/script/ValueFormatter.h"

#include <QHash>
#include <cmath>

namespace report
{

namespace
{

// The enumerator values are the integers returned by lookup() and accepted by call(), so the table
// and the switch in call() must use the same enumerators.
enum Fn {
    Iif,
    FormatFloat,
    FormatDateTime,
    Copy,
    Pos,
    Length,
    Trim,
    TrimLeft,
    TrimRight,
    UpperCase,
    LowerCase,
    IntToStr,
    FloatToStr,
    StrToFloat,
    StrToInt,
    StrToIntDef,
    Round,
    Trunc,
    Int,
    Frac,
    Abs,
    Chr,
    Ord,
    StringReplace,
    DateToStr,
    TimeToStr,
    DateTimeToStr,
    QuotedStr,
    Max,
    Min,
    Power,
    Sqrt,
    Format,
    CompareText,
    IntToHex,
    FormatMaskText,
    StrToDate,
    VarToStr,
    IsNull,
    EncodeDate,
    EncodeTime
};

struct Spec {
    Fn fn;
    int minArgs;
    int maxArgs;
};

const QHash<QString, Spec> &table()
{
    // Keys are lower-case because lookup() lowers the name first; the ansi* names are aliases
    // sharing UpperCase and LowerCase. Sum, count and avg are absent, so lookup() returns -1 for
    // them and isAggregate() covers them instead.
    static const QHash<QString, Spec> t = {
        {QStringLiteral("iif"), {Iif, 3, 3}},
        {QStringLiteral("formatfloat"), {FormatFloat, 2, 2}},
        {QStringLiteral("formatdatetime"), {FormatDateTime, 2, 2}},
        {QStringLiteral("copy"), {Copy, 2, 3}},
        {QStringLiteral("pos"), {Pos, 2, 2}},
        {QStringLiteral("length"), {Length, 1, 1}},
        {QStringLiteral("trim"), {Trim, 1, 1}},
        {QStringLiteral("trimleft"), {TrimLeft, 1, 1}},
        {QStringLiteral("trimright"), {TrimRight, 1, 1}},
        {QStringLiteral("uppercase"), {UpperCase, 1, 1}},
        {QStringLiteral("ansiuppercase"), {UpperCase, 1, 1}},
        {QStringLiteral("lowercase"), {LowerCase, 1, 1}},
        {QStringLiteral("ansilowercase"), {LowerCase, 1, 1}},
        {QStringLiteral("inttostr"), {IntToStr, 1, 1}},
        {QStringLiteral("floattostr"), {FloatToStr, 1, 1}},
        {QStringLiteral("strtofloat"), {StrToFloat, 1, 1}},
        {QStringLiteral("strtoint"), {StrToInt, 1, 1}},
        {QStringLiteral("strtointdef"), {StrToIntDef, 2, 2}},
        {QStringLiteral("round"), {Round, 1, 1}},
        {QStringLiteral("trunc"), {Trunc, 1, 1}},
        {QStringLiteral("int"), {Int, 1, 1}},
        {QStringLiteral("frac"), {Frac, 1, 1}},
        {QStringLiteral("abs"), {Abs, 1, 1}},
        {QStringLiteral("chr"), {Chr, 1, 1}},
        {QStringLiteral("ord"), {Ord, 1, 1}},
        {QStringLiteral("stringreplace"), {StringReplace, 3, 4}},
        {QStringLiteral("datetostr"), {DateToStr, 1, 1}},
        {QStringLiteral("timetostr"), {TimeToStr, 1, 1}},
        {QStringLiteral("datetimetostr"), {DateTimeToStr, 1, 1}},
        {QStringLiteral("quotedstr"), {QuotedStr, 1, 1}},
        {QStringLiteral("max"), {Max, 2, 2}},
        {QStringLiteral("min"), {Min, 2, 2}},
        {QStringLiteral("power"), {Power, 2, 2}},
        {QStringLiteral("sqrt"), {Sqrt, 1, 1}},
        {QStringLiteral("format"), {Format, 2, 2}},
        {QStringLiteral("comparetext"), {CompareText, 2, 2}},
        {QStringLiteral("inttohex"), {IntToHex, 2, 2}},
        {QStringLiteral("formatmasktext"), {FormatMaskText, 2, 2}},
        {QStringLiteral("strtodate"), {StrToDate, 1, 1}},
        {QStringLiteral("vartostr"), {VarToStr, 1, 1}},
        {QStringLiteral("isnull"), {IsNull, 1, 1}},
        {QStringLiteral("encodedate"), {EncodeDate, 3, 3}},
        {QStringLiteral("encodetime"), {EncodeTime, 4, 4}},
    };
    return t;
}

QDateTime dateOf(const QVariant &v)
{
    QDateTime dt;
    // Values ValueFormatter cannot read as a date are taken as day numbers, e.g. 1.5 gives
    // 1899-12-31 12:00. Text that is neither reads as number 0, which is the base date itself.
    if (!ValueFormatter::toDateTime(v, &dt)) {
        // A TDateTime number: days since 1899-12-30.
        const double days = BuiltinFunctions::number(v);
        dt = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    return dt;
}

// Delphi's FormatMaskText for the common edit masks: '0'/'9' digits, 'L'/'l' letters,
// 'A'/'a'/'C'/'c' any character, '\' literal next char; the ";0;_" tail selects whether
// literals are part of the data (0: they are not).
QString formatMaskText(const QString &mask, const QString &value)
{
    // Only the first two ';' parts are read; a missing second part counts as '1', so by default
    // literals consume value characters.
    const QStringList parts = mask.split(QLatin1Char(';'));
    const QString pattern = parts.value(0);
    const bool literalsInData = parts.value(1, QStringLiteral("1")) != QLatin1String("0");
    QString out;
    qsizetype v = 0;
    // Example: mask "000-000;0;_" with value "123456" gives "123-456", since the '-' takes no
    // value character; with ";1" the value would have to be "123-456".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar m = pattern[i];
        if (m == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern[++i];
            if (literalsInData)
                ++v;
        } else if (QStringLiteral("09#LlAaCc").contains(m)) {
            // Placeholders take the next value character unchanged, with no check against their
            // class; once the value runs out they give a space.
            out += v < value.size() ? value[v++] : QLatin1Char(' ');
        } else if (m == QLatin1Char('!') || m == QLatin1Char('>') || m == QLatin1Char('<')) {
            // Case-conversion marks are dropped without changing the letters.
            continue;
        } else {
            out += m;
            if (literalsInData)
                ++v;
        }
    }
    return out;
}

} // namespace

int BuiltinFunctions::lookup(const QString &name)
{
    const auto it = table().constFind(name.toLower());
    return it == table().constEnd() ? -1 : int(it->fn);
}

bool BuiltinFunctions::acceptsArgumentCount(int function, int count)
{
    // Linear scan for the first spec with this number; aliases carry identical bounds, so the
    // first match suffices. Unknown numbers give false.
    for (const auto &spec : table())
        if (int(spec.fn) == function)
            return count >= spec.minArgs && count <= spec.maxArgs;
    return false;
}

bool BuiltinFunctions::isIif(int function)
{
    return function == Iif;
}

bool BuiltinFunctions::isAggregate(const QString &name)
{
    static const QStringList aggregates = {QStringLiteral("sum"), QStringLiteral("count"),
                                           QStringLiteral("avg")};
    return aggregates.contains(name.toLower());
}

bool BuiltinFunctions::truth(const QVariant &v)
{
    // Only booleans, the string True in any case, and numbers other than zero count as true, so
    // the string "1" is false.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    double n = 0;
    return ValueFormatter::toNumber(v, &n) && n != 0.0;
}

QString BuiltinFunctions::text(const QVariant &v, const ValueFormatter &formatter)
{
    return v.typeId() == QMetaType::QString ? v.toString() : formatter.toText(v);
}

double BuiltinFunctions::number(const QVariant &v)
{
    double n = 0;
    // A failed conversion leaves n at 0, so unconvertible values read as 0.
    ValueFormatter::toNumber(v, &n);
    return n;
}

QVariant BuiltinFunctions::call(int function, const QVariantList &a, const ValueFormatter &f)
{
    // Missing arguments read as a null QVariant, so optional ones become whatever text() or
    // number() make of null.
    auto s = [&](int i) { return text(a.value(i), f); };
    auto n = [&](int i) { return number(a.value(i)); };
    switch (Fn(function)) {
    case Iif:
        // The evaluator normally branches on IIF lazily; this eager version just picks among
        // arguments that are already evaluated.
        return truth(a.value(0)) ? a.value(1) : a.value(2);
    case FormatFloat:
        return f.formatFloat(s(0), n(1));
    case FormatDateTime:
        return f.formatDateTime(s(0), dateOf(a.value(1)));
    case Copy: {
        // Pascal positions are 1-based: Copy('abcdef', 2, 3) gives mid(1, 3) = "bcd". A start
        // below 1 is raised to 1, a negative count becomes 0, and a missing count takes the rest
        // of the text.
        const qsizetype start = qMax<qsizetype>(1, qsizetype(n(1)));
        const qsizetype count = a.size() > 2 ? qMax<qsizetype>(0, qsizetype(n(2))) : s(0).size();
        return s(0).mid(start - 1, count);
    }
    case Pos:
        // The substring comes first: Pos('c', 'abc') is 3. When there is no match, indexOf's -1
        // plus 1 gives 0.
        return qint64(s(1).indexOf(s(0)) + 1);
    case Length:
        return qint64(s(0).size());
    case Trim:
        return s(0).trimmed();
    case TrimLeft: {
        QString t = s(0);
        while (!t.isEmpty() && t.front().isSpace())
            t.remove(0, 1);
        return t;
    }
    case TrimRight: {
        QString t = s(0);
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    }
    case UpperCase:
        return s(0).toUpper();
    case LowerCase:
        return s(0).toLower();
    case IntToStr:
        // nearbyint under the default rounding mode rounds halves to even, so 2.5 gives "2".
        return QString::number(qint64(std::nearbyint(n(0))));
    case FloatToStr:
        return f.floatToStr(n(0));
    case StrToFloat:
    case StrToInt:
    case StrToIntDef: {
        double v = 0;
        if (!ValueFormatter::toNumber(s(0), &v))
            return Fn(function) == StrToIntDef ? a.value(1) : QVariant(qint64(0));
        // StrToInt and StrToIntDef truncate toward zero, so a text read as 3.9 gives 3.
        return Fn(function) == StrToFloat ? QVariant(v) : QVariant(qint64(std::trunc(v)));
    }
    case Round:
        return qint64(std::nearbyint(n(0))); // banker's rounding, as Delphi's Round
    case Trunc:
        return qint64(std::trunc(n(0)));
    case Int:
        return std::trunc(n(0));
    case Frac:
        return n(0) - std::trunc(n(0));
    case Abs:
        return std::fabs(n(0));
    case Chr:
        return QString(QChar(char16_t(n(0))));
    case Ord:
        return s(0).isEmpty() ? qint64(0) : qint64(s(0).at(0).unicode());
    case StringReplace: {
        // The fourth argument, usually a set of flag names, is read as a string list and matched
        // without regard to case.
        const QStringList flags = a.value(3).toStringList();
        const bool all = flags.contains(QStringLiteral("rfReplaceAll"), Qt::CaseInsensitive);
        const Qt::CaseSensitivity cs = flags.contains(QStringLiteral("rfIgnoreCase"), Qt::CaseInsensitive)
                                           ? Qt::CaseInsensitive
                                           : Qt::CaseSensitive;
        QString t = s(0);
        if (all)
            return t.replace(s(1), s(2), cs);
        // Without rfReplaceAll only the first match changes: StringReplace('a-b-c', '-', '+')
        // gives 'a+b-c'.
        const qsizetype at = t.indexOf(s(1), 0, cs);
        return at < 0 ? t : t.replace(at, s(1).size(), s(2));
    }
    case DateToStr:
        return f.formatDateTime(QStringLiteral("ddddd"), dateOf(a.value(0)));
    case TimeToStr:
        return f.formatDateTime(QStringLiteral("tt"), dateOf(a.value(0)));
    case DateTimeToStr:
        return f.formatDateTime(QStringLiteral("c"), dateOf(a.value(0)));
    case QuotedStr:
        // Embedded quotes are doubled: it's becomes 'it''s'.
        return QLatin1Char('\'') + s(0).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    case Max:
        // Arguments are compared as numbers, but the original argument is returned with its type
        // kept; on a tie the first one wins.
        return n(0) >= n(1) ? a.value(0) : a.value(1);
    case Min:
        return n(0) <= n(1) ? a.value(0) : a.value(1);
    case Power:
        return std::pow(n(0), n(1));
    case Sqrt:
        return std::sqrt(n(0));
    case Format: {
        const QVariantList values =
            a.value(1).typeId() == QMetaType::QVariantList ? a.value(1).toList() : QVariantList{a.value(1)};
        QString spec = s(0), out;
        int used = 0;
        for (qsizetype i = 0; i < spec.size(); ++i) {
            if (spec[i] != QLatin1Char('%')) {
                out += spec[i];
                continue;
            }
            qsizetype j = i + 1;
            // Each specifier runs from '%' to the first letter or '%', e.g. "%5.2f", and takes the
            // next value in order; values past the end of the list read as null. With no closing
            // letter, the rest of the text becomes the specifier.
            while (j < spec.size() && !spec[j].isLetter() && spec[j] != QLatin1Char('%'))
                ++j;
            out += f.format(spec.mid(i, j - i + 1), values.value(used++));
            i = j;
        }
        return out;
    }
    case CompareText:
        return qint64(s(0).compare(s(1), Qt::CaseInsensitive));
    case IntToHex:
        // Upper-case hex padded with zeros to the given width: IntToHex(255, 4) gives "00FF".
        return QString::number(qint64(n(0)), 16).toUpper().rightJustified(int(n(1)), QLatin1Char('0'));
    case FormatMaskText:
        return formatMaskText(s(0), s(1));
    case StrToDate:
        return dateOf(a.value(0));
    case VarToStr:
        return s(0);
    case IsNull:
        return a.value(0).isNull();
    case EncodeDate:
        // Out-of-range parts give an invalid QDate or QTime rather than an error.
        return QDate(int(n(0)), int(n(1)), int(n(2)));
    case EncodeTime:
        return QTime(int(n(0)), int(n(1)), int(n(2)), int(n(3)));
    }
    return {};
}

} // namespace report
