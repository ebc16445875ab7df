#pragma once

#include "report/script/ExpressionNode.h"

namespace report
{

// Recursive-descent parser for Pascal expressions as layouts write them. A '<' where an
// operand is expected starts a reference (<ds."field">, <Variable>, <Page#>); elsewhere
// it is the less-than operator.
class ExpressionParser
{
  public:
    ExpressionParser(const QString &source, const ExpressionScope &scope) : m_s(source), m_scope(scope) {}
    // nullptr on a syntax error or an unknown name; see error().
    std::shared_ptr<const Expression::Node> parse();
    QString error() const { return m_error; }

  private:
    using NodePtr = std::shared_ptr<const Expression::Node>;
    NodePtr expression();
    NodePtr simple();
    NodePtr term();
    NodePtr factor();
    NodePtr reference(const QString &text);
    NodePtr identifier();
    NodePtr aggregate(const QString &function);
    NodePtr fail(const QString &why);

    void skipSpaces();
    bool atEnd()
    {
        skipSpaces();
        return m_pos >= m_s.size();
    }
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_s.size() ? m_s[m_pos + ahead] : QChar();
    }
    bool acceptSymbol(const QString &symbol);
    bool acceptWord(const QString &word);
    QString readWord();

    static NodePtr binary(const QString &op, NodePtr a, NodePtr b);

    QString m_s;
    qsizetype m_pos = 0;
    const ExpressionScope &m_scope;
    QString m_error;
};

} // namespace report
