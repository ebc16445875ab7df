/*
 * Provides a line edit that accepts arithmetic text and evaluates it with a small
 * recursive-descent Parser that reads both comma and point as the decimal mark. The validator
 * limits typing to digits, separators, operators, brackets and blanks. number() runs evaluate() on
 * the text and returns a null, integer or double QVariant. setNumber() writes a value back in
 * Brazilian format without group separators, which lets showResult() replace the sum with its
 * result.
 */
#include "catalogue/CalcEdit.h"

#include <QAction>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <cmath>

namespace
{

const QLocale &brazil()
{
    // The function-local static builds the locale once, on first use.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Recursive descent over the expression text.
class Parser
{
  public:
    explicit Parser(const QString &text) : m_text(text) {}

    bool parse(double &result)
    {
        m_ok = true;
        result = sum();
        skipBlanks();
        // Success needs the error flag clear, the whole text consumed and a finite result: "2+3)"
        // stops before the bracket and fails, and an overflow to infinity fails too.
        return m_ok && m_at == m_text.size() && std::isfinite(result);
    }

  private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Lowest precedence: products joined by + and -, folded left to right, so "10-2-3" gives 5.
    double sum()
    {
        double value = product();
        for (;;) {
            if (take(QLatin1Char('+')))
                value += product();
            else if (take(QLatin1Char('-')))
                value -= product();
            else
                return value;
        }
    }
    double product()
    {
        double value = factor();
        for (;;) {
            if (take(QLatin1Char('*'))) {
                value *= factor();
            } else if (take(QLatin1Char('/'))) {
                const double divisor = factor();
                // Division by zero only sets the flag; parsing continues so the rest of the text
                // is still consumed.
                if (divisor == 0)
                    m_ok = false;
                else
                    value /= divisor;
            } else {
                return value;
            }
        }
    }
    double factor()
    {
        // Unary minus binds tighter than * and / and may repeat, so "--2" gives 2.
        if (take(QLatin1Char('-')))
            return -factor();
        if (take(QLatin1Char('('))) {
            const double value = sum();
            if (!take(QLatin1Char(')')))
                m_ok = false;
            return value;
        }
        skipBlanks();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == QLatin1Char(',') ||
                                        m_text.at(m_at) == QLatin1Char('.')))
            ++m_at;
        // Both separators are read as the decimal point; thousands separators are not typed.
        QString digits = m_text.mid(start, m_at - start);
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok)
            m_ok = false;
        return value;
    }

    QString m_text;
    qsizetype m_at = 0;
    bool m_ok = true;
};

QIcon calculatorIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent(0x2B, 0x57, 0x9A);
    p.setPen(QPen(accent, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 2, 2);
    p.fillRect(QRectF(4.5, 2.5, 7, 3), accent);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(4.5 + col * 2.5, 7.5 + row * 2.5, 1.6, 1.6), accent);
    return QIcon(pixmap);
}

} // namespace

CalcEdit::CalcEdit(bool withButton, QWidget *parent) : QLineEdit(parent)
{
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,+\\-*/() ]*")), this));
    if (withButton) {
        QAction *calculate = addAction(calculatorIcon(), QLineEdit::TrailingPosition);
        calculate->setToolTip(QStringLiteral("Calcular"));
        connect(calculate, &QAction::triggered, this, &CalcEdit::showResult);
    }
}

double CalcEdit::evaluate(const QString &expression, bool *ok)
{
    double result = 0;
    const bool parsed = Parser(expression).parse(result);
    if (ok)
        *ok = parsed;
    // On failure the result is 0, whatever the parser had computed.
    return parsed ? result : 0;
}

QVariant CalcEdit::number(bool *ok) const
{
    if (text().trimmed().isEmpty()) {
        *ok = true;
        return {};
    }
    const double value = evaluate(text(), ok);
    if (!*ok)
        return {};
    // Whole values below 1e15 come back as qlonglong, so "12*3" gives the integer 36 while
    // "10,50+2" gives the double 12.5.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return qlonglong(value);
    return value;
}

void CalcEdit::setNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        clear();
        return;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Typed back without thousands separators, which the sum reader does not take.
    setText(isNumber ? brazil().toString(number, 'g', 15).remove(brazil().groupSeparator())
                     : value.toString());
}

void CalcEdit::showResult()
{
    bool ok = false;
    const QVariant value = number(&ok);
    // An invalid sum leaves the text as typed, so it can be corrected.
    if (ok)
        setNumber(value);
}
