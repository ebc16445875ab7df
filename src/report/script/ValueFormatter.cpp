/*
 * Turns QVariant values into display text using the separators, names and masks in m_fs. display()
 * is the entry point: it applies hideZeros, then chooses by DisplayFormat kind between format() or
 * formatFloat() for numbers, formatDateTime() for dates and times, and a two-name choice for
 * booleans. Anything that does not convert falls back to toText(). toNumber() and toDateTime() are
 * the shared conversions. Numeric masks run on a local copy of the formatter whose separators a
 * DisplayFormat may override.
 */
#include "report/script/ValueFormatter.h"

#include <QRegularExpression>
#include <cmath>

namespace report
{

namespace
{

QString groupThousands(const QString &digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Puts the separator before each group of three digits counted from the right: "1234567"
        // becomes "1.234.567". Three digits or fewer are left unchanged.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Splits |value| rounded to `decimals` into integer and fraction digit strings.
void splitDigits(double value, int decimals, QString *intPart, QString *fracPart)
{
    // decimals is clamped to 0..18, and the sign is dropped for callers to add: -1234.567 with 2
    // decimals gives "1234" and "57".
    const QString t = QString::number(std::fabs(value), 'f', qBound(0, decimals, 18));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    *intPart = dot < 0 ? t : t.left(dot);
    *fracPart = dot < 0 ? QString() : t.mid(dot + 1);
}

// Used to tell whether a negative value rounds to zero, so that no "-0,00" is printed.
bool isZeroText(const QString &intPart, const QString &fracPart)
{
    for (const QChar c : intPart + fracPart)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Splits on ';' outside quotes and keeps the quote characters in the section text:
// "#,##0.00;(#,##0.00);'-'" gives three sections.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

} // namespace

// The sign is decided after rounding: -0.001 with 2 decimals gives "0,00", and 1234.5 with 2
// decimals and grouping gives "1.234,50".
QString ValueFormatter::fixed(double value, int decimals, bool thousands) const
{
    QString intPart, fracPart;
    splitDigits(value, decimals, &intPart, &fracPart);
    QString out = thousands ? groupThousands(intPart, m_fs.thousandSeparator) : intPart;
    if (!fracPart.isEmpty())
        out += m_fs.decimalSeparator + fracPart;
    if (value < 0 && !isZeroText(intPart, fracPart))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString ValueFormatter::currency(double value, int decimals) const
{
    // A negative decimals means the currencyDecimals from the settings.
    if (decimals < 0)
        decimals = m_fs.currencyDecimals;
    // The amount is built from the absolute value and placed by currencyFormat. The '-' then goes
    // in front of the whole body, so with the defaults -1234.5 gives "-R$ 1.234,50".
    QString amount = fixed(std::fabs(value), decimals, true);
    QString body;
    switch (m_fs.currencyFormat) {
    case 0:
        body = m_fs.currencyString + amount;
        break;
    case 1:
        body = amount + m_fs.currencyString;
        break;
    case 3:
        body = amount + QLatin1Char(' ') + m_fs.currencyString;
        break;
    default:
        body = m_fs.currencyString + QLatin1Char(' ') + amount;
        break;
    }
    QString intPart, fracPart;
    splitDigits(value, decimals, &intPart, &fracPart);
    if (value < 0 && !isZeroText(intPart, fracPart))
        body.prepend(QLatin1Char('-'));
    return body;
}

QString ValueFormatter::floatToStr(double value) const
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    // Up to 15 significant digits: 0.1 gives "0,1" and 1e20 gives "1E+20", with the exponent
    // padded to two digits.
    QString t = QString::number(value, 'g', 15);
    const qsizetype e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Delphi spells the exponent E+NN / E-NN.
        QString mantissa = t.left(e);
        const int exponent = t.mid(e + 1).toInt();
        t = mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
            QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    }
    t.replace(QLatin1Char('.'), m_fs.decimalSeparator);
    return t;
}

QString ValueFormatter::formatFloat(const QString &mask, double value) const
{
    if (mask.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(mask);
    // The first section serves all values by default. A non-empty second section serves negative
    // values and supplies its own sign, such as parentheses, so no '-' is added.
    QString section = sections.value(0);
    bool addSign = true;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        addSign = false;
    }

    // Parse the section into prefix literal, placeholders and suffix literal.
    QString prefix, suffix, intMask, fracMask;
    bool seenPlaceholder = false, seenPoint = false, thousands = false;
    QString pendingLiteral; // literals between placeholders
    // Quoted text and unknown characters are literals. '0' and '#' are digit placeholders. The
    // first '.' separates integer placeholders from fraction placeholders, and a ',' before it
    // turns on grouping. Literals before the first placeholder form the prefix; literals after the
    // last one form the suffix.
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = section.indexOf(c, i + 1);
            literal = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            (seenPoint ? fracMask : intMask) += pendingLiteral.isEmpty() ? QString(c) : pendingLiteral + c;
            if (seenPoint)
                fracMask.remove(QRegularExpression(QStringLiteral("[^0#]")));
            pendingLiteral.clear();
            seenPlaceholder = true;
            continue;
        } else if (c == QLatin1Char('.')) {
            if (!seenPoint) {
                seenPoint = true;
                pendingLiteral.clear();
                // A point with no digit placeholder before it, as in ".00", still ends the prefix.
                if (!seenPlaceholder)
                    seenPlaceholder = true;
                continue;
            }
            continue;
        } else if (c == QLatin1Char(',')) {
            if (!seenPoint)
                thousands = true;
            continue;
        } else {
            literal = c;
        }
        if (!seenPlaceholder)
            prefix += literal;
        else
            pendingLiteral += literal;
    }
    suffix = pendingLiteral;

    // decMax is the number of fraction placeholders, and decMin is the number of '0's before the
    // first '#'. "0.00##" gives 2 and 4, so 1.5 renders "1,50" and 1.23456 renders "1,2346".
    const int decMax = int(fracMask.size());
    const int decMin =
        int(fracMask.indexOf(QLatin1Char('#')) < 0 ? fracMask.size() : fracMask.indexOf(QLatin1Char('#')));
    QString intDigits, fracDigits;
    splitDigits(value, decMax, &intDigits, &fracDigits);
    const bool zero = isZeroText(intDigits, fracDigits);
    // Zero is judged after rounding to decMax. A zero value with a non-empty third section is
    // formatted by that section alone.
    if (zero && sections.size() > 2 && !sections[2].isEmpty())
        return formatFloat(sections[2], 0.0);
    while (fracDigits.size() > decMin && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    // Integer digits: at least as many as the '0' placeholders from the first '0' on.
    QString intPlaceholders = intMask;
    intPlaceholders.remove(QRegularExpression(QStringLiteral("[^0#]")));
    const qsizetype firstZero = intPlaceholders.indexOf(QLatin1Char('0'));
    const int minInt = firstZero < 0 ? 0 : int(intPlaceholders.size() - firstZero);
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));

    QString integer;
    // Literals in the integer mask are kept only when ',' did not ask for grouping.
    const bool interleaved = intMask.size() != intPlaceholders.size() && !thousands;
    if (interleaved) {
        // Literals between digit placeholders (e.g. "00000-000"): fill from the right.
        qsizetype d = intDigits.size();
        // Walking the mask from the right, each placeholder takes the next digit from the right. A
        // literal is written while digits remain or when it is not the mask's first character.
        // Extra digits are prepended: 12345678 with "00000-000" gives "12345-678".
        for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
            const QChar m = intMask[i];
            if (m == QLatin1Char('0') || m == QLatin1Char('#')) {
                if (d > 0)
                    integer.prepend(intDigits[--d]);
            } else if (d > 0 || i > 0) {
                integer.prepend(m);
            }
        }
        if (d > 0)
            integer.prepend(intDigits.left(d));
    } else {
        integer = thousands ? groupThousands(intDigits, m_fs.thousandSeparator) : intDigits;
    }
    QString out = prefix + integer;
    if (!fracDigits.isEmpty())
        out += m_fs.decimalSeparator + fracDigits;
    out += suffix;
    // The '-' is added only when the negative section was not used and the rounded value is not
    // zero.
    if (value < 0 && addSign && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString ValueFormatter::formatDateTime(const QString &mask, const QDateTime &dt) const
{
    // An empty mask means "c". Tokens are runs of one letter in either case. '/' and ':' become
    // the separators from the settings, quoted text is copied, and other characters are copied
    // unchanged. An am/pm or a/p anywhere in the mask switches every h token to 12-hour time.
    const QString m = mask.isEmpty() ? QStringLiteral("c") : mask;
    const QDate date = dt.date();
    const QTime time = dt.time();
    const bool twelveHour = m.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            m.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    auto runLength = [&](qsizetype i, QChar c) {
        qsizetype n = 0;
        while (i + n < m.size() && m[i + n].toLower() == c)
            ++n;
        return n;
    };
    for (qsizetype i = 0; i < m.size();) {
        const QChar c = m[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = m.indexOf(c, i + 1);
            out += m.mid(i + 1, (end < 0 ? m.size() : end) - i - 1);
            i = end < 0 ? m.size() : end + 1;
            continue;
        }
        if (m.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (m.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const qsizetype n = runLength(i, lc);
        bool hourToken = false;
        if (lc == QLatin1Char('d')) {
            // d and dd give the day, unpadded and padded. ddd and dddd give the day names, Sunday
            // first. ddddd gives the short date, and six or more d give the long date.
            switch (qMin<qsizetype>(n, 6)) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
                break;
            case 3:
                out += m_fs.shortDayNames.value(date.dayOfWeek() % 7);
                break;
            case 4:
                out += m_fs.longDayNames.value(date.dayOfWeek() % 7);
                break;
            case 5:
                out += formatDateTime(m_fs.shortDateFormat, dt);
                break;
            default:
                out += formatDateTime(m_fs.longDateFormat, dt);
                break;
            }
        } else if (lc == QLatin1Char('m')) {
            // m or mm right after an hour token means minutes; spaces and ':' between them keep
            // the link (see the update below). So "hh:mm" shows minutes while "dd/mm" shows the
            // month.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute())
                              : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
            } else {
                switch (qMin<qsizetype>(n, 4)) {
                case 1:
                    out += QString::number(date.month());
                    break;
                case 2:
                    out += QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
                    break;
                case 3:
                    out += m_fs.shortMonthNames.value(date.month() - 1);
                    break;
                default:
                    out += m_fs.longMonthNames.value(date.month() - 1);
                    break;
                }
            }
        } else if (lc == QLatin1Char('y')) {
            // One or two y give the last two digits of the year, zero-padded; longer runs give
            // four digits.
            out += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lc == QLatin1Char('h')) {
            int h = time.hour();
            // In 12-hour time, hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, QLatin1Char('0'));
            hourToken = true;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute())
                          : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second())
                          : QString::number(time.second()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('z')) {
            // z and zz give milliseconds unpadded; zzz or more pad them to three digits.
            out += n < 3 ? QString::number(time.msec())
                         : QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
        } else if (lc == QLatin1Char('t')) {
            // t inserts the short time format and tt or more the long one, each expanded
            // recursively.
            out += formatDateTime(n == 1 ? m_fs.shortTimeFormat : m_fs.longTimeFormat, dt);
        } else if (lc == QLatin1Char('c') && n == 1) {
            out += formatDateTime(m_fs.shortDateFormat, dt);
            if (time != QTime(0, 0))
                out += QLatin1Char(' ') + formatDateTime(m_fs.longTimeFormat, dt);
        } else if (c == QLatin1Char('/')) {
            out += QString(n, m_fs.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(n, m_fs.timeSeparator);
        } else {
            out += m.mid(i, n);
        }
        if (lc != QLatin1Char(' ') && lc != QLatin1Char(':'))
            lastWasHour = hourToken;
        i += n;
    }
    return out;
}

QString ValueFormatter::format(const QString &spec, const QVariant &value) const
{
    // Each %[index:][-][width][.prec]type specifier is applied to the single value; the index is
    // matched and not used, and ',' is accepted as the precision separator. Text between
    // specifiers is copied. "%%" writes '%'.
    static const QRegularExpression re(
        QStringLiteral("%(?:\\d+:)?(-)?(\\d+)?(?:[.,](\\d+))?([dueEfgGnNmMsSxXpP%])"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(spec);
    while (it.hasNext()) {
        const auto match = it.next();
        out += spec.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QChar type = match.captured(4).at(0).toLower();
        if (type == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        const bool left = !match.captured(1).isEmpty();
        const int width = match.captured(2).toInt();
        const bool hasPrecision = match.capturedLength(3) > 0;
        const int precision = match.captured(3).toInt();
        double number = 0;
        const bool numeric = toNumber(value, &number);
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u':
            // d and u round to the nearest integer, and a precision pads with zeros: "%.5d" with
            // 42 gives "00042". Values that are not numeric fall back to toText in every numeric
            // type.
            piece = numeric ? QString::number(qint64(std::llround(number))) : toText(value);
            if (hasPrecision && numeric)
                piece = piece.rightJustified(precision, QLatin1Char('0'));
            break;
        case 'x':
            piece = numeric ? QString::number(qint64(std::llround(number)), 16).toUpper() : toText(value);
            break;
        case 'f':
            // f and n default to 2 decimals, and n also groups thousands. m uses the given
            // precision or, when none is given, currencyDecimals.
            piece = numeric ? fixed(number, hasPrecision ? precision : 2, false) : toText(value);
            break;
        case 'n':
            piece = numeric ? fixed(number, hasPrecision ? precision : 2, true) : toText(value);
            break;
        case 'm':
            piece = numeric ? currency(number, hasPrecision ? precision : -1) : toText(value);
            break;
        case 'g': {
            if (!numeric) {
                piece = toText(value);
                break;
            }
            piece = QString::number(number, 'g', hasPrecision && precision > 0 ? precision : 15);
            piece.replace(QLatin1Char('.'), m_fs.decimalSeparator);
            break;
        }
        case 'e': {
            if (!numeric) {
                piece = toText(value);
                break;
            }
            // Here the precision counts significant digits, 15 by default, and the exponent is
            // padded to three digits: 1234.5 with "%.3e" gives "1,23E+003".
            QString t = QString::number(number, 'E', qMax(0, (hasPrecision ? precision : 15) - 1));
            const qsizetype e = t.indexOf(QLatin1Char('E'));
            const int exponent = t.mid(e + 1).toInt();
            piece = t.left(e).replace(QLatin1Char('.'), m_fs.decimalSeparator) +
                    (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
                    QString::number(std::abs(exponent)).rightJustified(3, QLatin1Char('0'));
            break;
        }
        default: {
            // s and the other types show the value as text, cut to the precision when one is
            // given.
            piece = toText(value);
            if (hasPrecision)
                piece = piece.left(precision);
        }
        }
        // Width pads with spaces on the left, or on the right with '-'. Longer pieces are never
        // cut.
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    out += spec.mid(last);
    return out;
}

bool ValueFormatter::toNumber(const QVariant &value, double *out)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = value.toDouble();
        return true;
    case QMetaType::Bool:
        *out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::QString: {
        // Numeric text from text sources (CSV): "1234,5", "1234.5", "1.234,50".
        QString t = value.toString().trimmed();
        if (t.isEmpty())
            return false;
        // When both ',' and '.' appear, '.' is taken as the thousands separator and removed. ','
        // then becomes the decimal point: "1.234,50" gives 1234.5, and "1234.5" stays as it is.
        // Empty text returns false without writing out.
        if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
            t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        *out = t.toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool ValueFormatter::toDateTime(const QVariant &value, QDateTime *out)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        *out = value.toDateTime();
        return true;
    case QMetaType::QDate:
        *out = QDateTime(value.toDate(), QTime(0, 0));
        return true;
    case QMetaType::QTime:
        *out = QDateTime(QDate(1899, 12, 30), value.toTime());
        return true;
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        // The formats use Qt letters (MM is month, HH is hours), not the Delphi mask letters. They
        // are tried in order, and the first valid parse wins.
        for (const char *f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-ddTHH:mm:ss",
                              "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
            if (dt.isValid()) {
                *out = dt;
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

QString ValueFormatter::toText(const QVariant &value, bool currencyField) const
{
    // A null or invalid value gives empty text. With currencyField, integers and doubles are
    // formatted as currency; otherwise integers give their plain digits and doubles go through
    // floatToStr.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return currencyField ? currency(value.toDouble()) : floatToStr(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return currencyField ? currency(value.toDouble()) : value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return formatDateTime(m_fs.shortDateFormat, QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return formatDateTime(m_fs.longTimeFormat, QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::QDateTime:
        return formatDateTime(QStringLiteral("c"), value.toDateTime());
    default:
        return value.toString();
    }
}

QString ValueFormatter::display(const QVariant &value, const DisplayFormat &format, bool hideZeros,
                                bool currencyField) const
{
    double number = 0;
    const bool isText = value.typeId() == QMetaType::QString;
    // hideZeros blanks any non-string value that converts to 0 before the format is looked at.
    // Numeric text is blanked only inside the Numeric branch.
    if (hideZeros && !isText && toNumber(value, &number) && number == 0.0)
        return {};
    switch (format.kind) {
    case DisplayFormat::Kind::Numeric: {
        if (!toNumber(value, &number))
            return toText(value, currencyField);
        if (hideZeros && number == 0.0)
            return {};
        // Separators from the DisplayFormat are applied only to a local copy, so m_fs is
        // unchanged. A formatStr containing '%' goes to format() ("%2,2m"); anything else goes to
        // formatFloat() ("#,##0.00"), and an empty one gives floatToStr output.
        FormatSettings fs = m_fs;
        if (!format.decimalSeparator.isEmpty())
            fs.decimalSeparator = format.decimalSeparator.at(0);
        if (!format.thousandSeparator.isEmpty())
            fs.thousandSeparator = format.thousandSeparator.at(0);
        const ValueFormatter local(fs);
        if (format.formatStr.contains(QLatin1Char('%')))
            return local.format(format.formatStr, number);
        return local.formatFloat(format.formatStr, number);
    }
    case DisplayFormat::Kind::DateTime: {
        QDateTime dt;
        if (!toDateTime(value, &dt))
            return toText(value, currencyField);
        // An empty mask falls back to the short date format.
        return formatDateTime(format.formatStr.isEmpty() ? m_fs.shortDateFormat : format.formatStr, dt);
    }
    case DisplayFormat::Kind::Boolean: {
        // formatStr "No,Yes" gives names[0] for false and names[1] for true. A value is true if it
        // is a true Bool or numerically non-zero, so non-numeric text counts as false. Unless
        // there are exactly two names, the value is shown as text.
        const QStringList names = format.formatStr.split(QLatin1Char(','));
        const bool truth =
            value.typeId() == QMetaType::Bool ? value.toBool() : (toNumber(value, &number) && number != 0);
        if (names.size() == 2)
            return truth ? names[1] : names[0];
        return toText(value, currencyField);
    }
    default:
        return toText(value, currencyField);
    }
}

} // namespace report
