#pragma once

#include "report/document/MemoView.h"
#include "report/script/Expression.h"
#include "report/script/ValueFormatter.h"

#include <QStringList>

namespace report
{

// A memo text compiled once per preparation: literal pieces and [expressions], each
// expression with an optional inline format ("[<ds."PRECO"> #n%2,2m]", "[Date #ddd/mm/yyyy]").
class TextTemplate
{
  public:
    struct Part {
        QString literal;
        std::shared_ptr<const Expression> expression; // null for a literal piece
        bool hasInlineFormat = false;
        DisplayFormat inlineFormat;
    };

    static TextTemplate compile(const QString &text, const ExpressionScope &scope,
                                const QPair<QString, QString> &delimiters = {QStringLiteral("["),
                                                                             QStringLiteral("]")},
                                bool allowExpressions = true);

    bool isConstant() const { return m_constant; }
    const std::vector<Part> &parts() const { return m_parts; }
    QStringList errors() const { return m_errors; } // expressions that did not compile
    bool usesSystemVariable(SystemVariable v) const;

    // The text for the current record: each expression's value formatted by its inline
    // format, else by the object's DisplayFormat, else by its type.
    QString render(EvaluationContext &context, const ValueFormatter &formatter,
                   const DisplayFormat &format = {}, bool hideZeros = false) const;

  private:
    std::vector<Part> m_parts;
    QStringList m_errors;
    bool m_constant = true;
};

} // namespace report
