#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace report
{

class ValueFormatter;

// The standard functions layouts call in expressions (IIF is evaluated lazily by the
// evaluator itself; every other function receives its evaluated arguments).
class BuiltinFunctions
{
  public:
    static int lookup(const QString &name); // -1 when unknown
    static bool acceptsArgumentCount(int function, int count);
    static bool isIif(int function);
    static bool isAggregate(const QString &name);
    static QVariant call(int function, const QVariantList &args, const ValueFormatter &formatter);

    // Pascal truth of a value: booleans, non-zero numbers, the text "True".
    static bool truth(const QVariant &value);
    static QString text(const QVariant &value, const ValueFormatter &formatter);
    static double number(const QVariant &value);
};

} // namespace report
