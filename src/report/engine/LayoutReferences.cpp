/*
 * Collects which datasets and fields a layout touches. datasets seeds a Collector with the
 * declared dataset names and the variables' expressions, then walks the whole element tree,
 * reading DataSetName, DataField, Filter and Condition, memo texts, and barcode expressions and
 * texts. Expressions compile against a scope that accepts any name, and their field references
 * build an ordered list of dataset names, each with its distinct field names.
 */
#include "report/engine/LayoutReferences.h"

#include "report/document/BarcodeView.h"
#include "report/document/LayoutDeclarations.h"
#include "report/document/MemoView.h"
#include "report/script/TextTemplate.h"

namespace report
{

namespace
{

// A scope that accepts every dataset and variable name, so that expressions compile
// whatever data is at hand.
class AcceptingScope : public ExpressionScope
{
  public:
    // Returning 0 for any name lets every reference resolve, so field references are found even
    // when no data exists.
    int datasetIndex(const QString &) const override { return 0; }
    int variableIndex(const QString &) const override { return 0; }
    int aggregateIndex(const QString &, const QString &, const QString &) const override { return 0; }
};

class Collector
{
  public:
    void dataset(const QString &name)
    {
        if (!name.isEmpty())
            entry(name);
    }
    // Both names must be non-empty; fields compare case-insensitively, and the first spelling seen
    // is kept.
    void field(const QString &datasetName, const QString &fieldName)
    {
        if (datasetName.isEmpty() || fieldName.isEmpty())
            return;
        QStringList &fields = entry(datasetName);
        for (const QString &f : fields)
            if (f.compare(fieldName, Qt::CaseInsensitive) == 0)
                return;
        fields.append(fieldName);
    }
    void expression(const QString &source)
    {
        if (source.trimmed().isEmpty())
            return;
        const Expression e = Expression::compile(source.trimmed(), m_scope);
        for (const auto &ref : e.fieldReferences())
            field(ref.first, ref.second);
    }
    // Only parts that hold an expression can refer to fields; plain text parts add nothing.
    void text(const QString &source)
    {
        const TextTemplate t = TextTemplate::compile(source, m_scope);
        for (const auto &part : t.parts())
            if (part.expression)
                for (const auto &ref : part.expression->fieldReferences())
                    field(ref.first, ref.second);
    }
    void walk(const ReportElement &e)
    {
        const ObjectView view(e);
        const ElementKind kind = view.kind();
        // Report and Other elements are skipped; every other kind may name a dataset, a field, a
        // filter or a condition.
        if (kind != ElementKind::Report && kind != ElementKind::Other) {
            const QString ds = view.text(QStringLiteral("DataSetName"));
            dataset(ds);
            field(ds, view.dataField());
            expression(view.text(QStringLiteral("Filter")));
            expression(view.text(QStringLiteral("Condition")));
        }
        if (kind == ElementKind::Memo)
            text(MemoView(e).memoText());
        if (kind == ElementKind::Barcode || kind == ElementKind::Barcode2D) {
            const BarcodeView barcode(e);
            expression(barcode.expression());
            const QString t = barcode.designText();
            // A design text starting with '<' compiles as one whole expression; any other compiles
            // as text with embedded expressions.
            if (t.startsWith(QLatin1Char('<')))
                expression(t);
            else
                text(t);
        }
        for (const auto &c : e.children())
            walk(*c);
    }
    LayoutReferences::DatasetFields result() const { return m_out; }

  private:
    // Datasets are created on first mention and matched case-insensitively, so the list keeps the
    // order of first appearance.
    QStringList &entry(const QString &name)
    {
        for (auto &p : m_out)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return p.second;
        m_out.append({name, {}});
        return m_out.last().second;
    }
    AcceptingScope m_scope;
    LayoutReferences::DatasetFields m_out;
};

} // namespace

LayoutReferences::DatasetFields LayoutReferences::datasets(const ReportElement &root)
{
    Collector c;
    // Declared datasets come first, so they are listed in declaration order even when nothing
    // reads them.
    for (const auto &d : LayoutDeclarations::datasets(root))
        c.dataset(d.userName);
    for (const auto &v : LayoutDeclarations::variables(root))
        c.expression(v.expression);
    c.walk(root);
    return c.result();
}

} // namespace report
