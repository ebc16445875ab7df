#pragma once

#include <QStringList>
#include <QVariantList>

// The text of a product query as a list of lines, and the values bound to its "?" marks in
// order. What the user typed is only ever a bound value, never part of the text.
struct ProductQuery {
    QStringList lines;
    QVariantList values;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};
