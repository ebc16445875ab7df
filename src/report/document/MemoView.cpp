/*
 * Reads and writes a memo's text and maps its alignment, expression delimiter and display-format
 * attributes to Qt and DisplayFormat values; unknown or missing alignment names fall back to left
 * and top.
 */
#include "report/document/MemoView.h"

namespace report
{

QString MemoView::memoText() const
{
    // Text wins when both spellings are present.
    if (element().hasAttribute(QStringLiteral("Text")))
        return text(QStringLiteral("Text"));
    return text(QStringLiteral("Memo.Text"));
}

void MemoView::setMemoText(ReportElement &memo, const QString &value)
{
    // Memo.Text is written only when the element already uses it and lacks Text, so each element
    // keeps its spelling and a fresh element gets Text.
    if (memo.hasAttribute(QStringLiteral("Memo.Text")) && !memo.hasAttribute(QStringLiteral("Text")))
        memo.setAttribute(QStringLiteral("Memo.Text"), value);
    else
        memo.setAttribute(QStringLiteral("Text"), value);
}

Qt::Alignment MemoView::hAlign() const
{
    const QString a = text(QStringLiteral("HAlign"));
    if (a == QLatin1String("haCenter"))
        return Qt::AlignHCenter;
    if (a == QLatin1String("haRight"))
        return Qt::AlignRight;
    if (a == QLatin1String("haBlock"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

Qt::Alignment MemoView::vAlign() const
{
    const QString a = text(QStringLiteral("VAlign"));
    if (a == QLatin1String("vaCenter"))
        return Qt::AlignVCenter;
    if (a == QLatin1String("vaBottom"))
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

QPair<QString, QString> MemoView::expressionDelimiters() const
{
    const QString d = text(QStringLiteral("ExpressionDelimiters"));
    const qsizetype comma = d.indexOf(QLatin1Char(','));
    // The split is at the first comma and needs text on both sides: "<%,%>" gives "<%" and "%>",
    // while ",]" or a string without a comma gives the defaults.
    if (comma > 0 && comma < d.size() - 1)
        return {d.left(comma), d.mid(comma + 1)};
    return {QStringLiteral("["), QStringLiteral("]")};
}

DisplayFormat MemoView::displayFormat() const
{
    DisplayFormat f;
    const QString kind = text(QStringLiteral("DisplayFormat.Kind"));
    // Any other kind name leaves Text.
    if (kind == QLatin1String("fkNumeric"))
        f.kind = DisplayFormat::Kind::Numeric;
    else if (kind == QLatin1String("fkDateTime"))
        f.kind = DisplayFormat::Kind::DateTime;
    else if (kind == QLatin1String("fkBoolean"))
        f.kind = DisplayFormat::Kind::Boolean;
    f.formatStr = text(QStringLiteral("DisplayFormat.FormatStr"));
    f.decimalSeparator = text(QStringLiteral("DisplayFormat.DecimalSeparator"));
    f.thousandSeparator = text(QStringLiteral("DisplayFormat.ThousandSeparator"));
    return f;
}

} // namespace report
