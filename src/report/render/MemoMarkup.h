#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace report
{

// The simple tags a memo may carry when AllowHTMLTags is on: <b>, <i>, <u>, <s>/<strike>,
// <sub>, <sup>, <font color=...>, <br>, and the entities &amp; &lt; &gt; &quot; &nbsp;.
// The result is plain text with format ranges over it; unknown tags are dropped.
struct MemoMarkup {
    QString text;
    QList<QTextLayout::FormatRange> formats;

    static MemoMarkup parse(const QString &html);
};

} // namespace report
