#pragma once

#include "report/script/Expression.h"

namespace report
{

// A node of a compiled expression tree (shared by the parser and the evaluator).
struct Expression::Node {
    enum class Kind { Constant, Field, Variable, System, Unary, Binary, Call, Aggregate, Set };
    Kind kind = Kind::Constant;
    QVariant value; // Constant
    int index = -1; // dataset, variable, system variable or function number
    QString name;   // field name; function name
    QString op;     // operator, lower case
    std::vector<std::shared_ptr<const Node>> args;
};

} // namespace report
