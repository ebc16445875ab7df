#pragma once

#include "report/document/ObjectView.h"

namespace report
{

// How a memo formats the values of its expressions (DisplayFormat.*).
struct DisplayFormat {
    enum class Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Kind::Text;
    QString formatStr;
    QString decimalSeparator;  // empty: the locale's
    QString thousandSeparator; // empty: the locale's
};

// A text object. Text is `Text` (newer files) or `Memo.Text` (the oldest ones).
class MemoView : public ObjectView
{
  public:
    using ObjectView::ObjectView;

    QString memoText() const;
    static void setMemoText(ReportElement &memo, const QString &text); // keeps the file's spelling

    Qt::Alignment hAlign() const; // AlignLeft/HCenter/Right/Justify
    Qt::Alignment vAlign() const; // AlignTop/VCenter/Bottom
    bool wordWrap() const { return flag(QStringLiteral("WordWrap"), true); }
    bool wordBreak() const { return flag(QStringLiteral("WordBreak"), false); }
    double gapX() const { return number(QStringLiteral("GapX"), 2); }
    double gapY() const { return number(QStringLiteral("GapY"), 1); }
    double lineSpacing() const { return number(QStringLiteral("LineSpacing"), 2); }
    double charSpacing() const { return number(QStringLiteral("CharSpacing"), 0); }
    double paragraphGap() const { return number(QStringLiteral("ParagraphGap"), 0); }
    int rotation() const { return integer(QStringLiteral("Rotation"), 0); } // degrees, counter-clockwise
    bool allowHtmlTags() const { return flag(QStringLiteral("AllowHTMLTags"), false); }
    bool allowExpressions() const { return flag(QStringLiteral("AllowExpressions"), true); }
    // The pair of expression delimiters, "[" and "]" unless ExpressionDelimiters says otherwise.
    QPair<QString, QString> expressionDelimiters() const;
    bool hideZeros() const { return flag(QStringLiteral("HideZeros"), false); }
    bool clipped() const { return flag(QStringLiteral("Clipped"), true); }
    bool underlines() const { return flag(QStringLiteral("Underlines"), false); }
    bool autoWidth() const { return flag(QStringLiteral("AutoWidth"), false); }
    QString stretchMode() const
    {
        return text(QStringLiteral("StretchMode"), QStringLiteral("smDontStretch"));
    }
    DisplayFormat displayFormat() const;
};

} // namespace report
