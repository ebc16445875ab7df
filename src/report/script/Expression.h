#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace report
{

// Values the engine knows without a dataset.
enum class SystemVariable { Page, TotalPages, Line, Date, Time, Now, Count };

// What an expression needs while it is compiled: names resolved to numbers once.
class ExpressionScope
{
  public:
    virtual ~ExpressionScope() = default;
    virtual int datasetIndex(const QString &userName) const = 0; // -1 when unknown
    virtual int variableIndex(const QString &name) const = 0;    // -1 when unknown
    // SUM/COUNT/AVG over the records of a data band: a number for the evaluation context's
    // aggregateValue(), or -1 when aggregates are not available.
    virtual int aggregateIndex(const QString &function, const QString &argument, const QString &band) const
    {
        Q_UNUSED(function);
        Q_UNUSED(argument);
        Q_UNUSED(band);
        return -1;
    }
};

// What an expression reads while it is evaluated, per record.
class EvaluationContext
{
  public:
    virtual ~EvaluationContext() = default;
    virtual QVariant fieldValue(int dataset, const QString &field) = 0;
    virtual QVariant variableValue(int variable) = 0;
    virtual QVariant systemValue(SystemVariable variable) = 0;
    virtual QVariant aggregateValue(int aggregate)
    {
        Q_UNUSED(aggregate);
        return {};
    }
    virtual bool isCurrencyField(int dataset, const QString &field)
    {
        Q_UNUSED(dataset);
        Q_UNUSED(field);
        return false;
    }
};

// A compiled expression of the layout's Pascal-like language: literals, dataset fields
// (<ds."F"> or ds."F"), variables, system variables, operators and functions.
class Expression
{
  public:
    struct Node;

    Expression();
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    // Compiles `source`. On failure isValid() is false and error() says why (Portuguese).
    static Expression compile(const QString &source, const ExpressionScope &scope);

    bool isValid() const { return m_root != nullptr; }
    QString source() const { return m_source; }
    QString error() const { return m_error; }
    bool usesSystemVariable(SystemVariable v) const;
    // True when the whole expression is one dataset field (its money format then applies).
    bool isFieldReference(int *dataset, QString *field) const;
    // Dataset fields the expression reads: (dataset user name, field name) pairs.
    QList<QPair<QString, QString>> fieldReferences() const;

    QVariant evaluate(EvaluationContext &context) const; // invalid expressions give a null value

  private:
    std::shared_ptr<const Node> m_root;
    QString m_source;
    QString m_error;
};

} // namespace report
