/*
 * Resolves a layout that inherits from a parent file. merge clones the parent tree and applies the
 * child on top: the child's root attributes overwrite the clone's, <inherited> elements are found
 * by name in the tree and patched recursively, Variables lists are merged item by item, and any
 * other element replaces a sibling of the same class and name or is appended. guess works without
 * the parent, giving pages and bands classes derived from their names so that the child's own
 * objects print.
 */
#include "report/engine/InheritedLayout.h"

#include "report/document/ObjectView.h"

#include <QRegularExpression>

namespace report
{

namespace
{

// Returns the first direct child of that class, or nullptr.
ReportElement *childNamed(ReportElement &parent, const QString &className)
{
    for (const auto &c : parent.children())
        if (c->className() == className)
            return c.get();
    return nullptr;
}

void mergeVariables(const ReportElement &from, ReportElement &into)
{
    // An item is matched through InheritedName when it has one, else through Name; copying every
    // other attribute then also carries over a changed Name. Items without a match are appended.
    for (const auto &item : from.children()) {
        const QString inheritedName = item->attribute(QStringLiteral("InheritedName"));
        const QString name =
            inheritedName.isEmpty() ? item->attribute(QStringLiteral("Name")) : inheritedName;
        ReportElement *target = nullptr;
        // The loop does not stop, so with duplicate names the last one wins.
        for (const auto &existing : into.children())
            if (existing->attribute(QStringLiteral("Name")) == name)
                target = existing.get();
        if (!target) {
            target = into.appendChild(std::make_shared<ReportElement>(QStringLiteral("item")));
            target->setAttribute(QStringLiteral("Name"), name);
        }
        for (const auto &a : item->attributes())
            if (a.first != QLatin1String("InheritedName"))
                target->setAttribute(a.first, a.second);
    }
}

void apply(const ReportElement &from, ReportElement &into, ReportElement &root)
{
    // Skipping ParentReport keeps the child's link to its parent file out of the result, and
    // skipping Name keeps the target's own name.
    for (const auto &a : from.attributes())
        if (a.first != QLatin1String("ParentReport") && a.first != QLatin1String("Name"))
            into.setAttribute(a.first, a.second);
    for (const auto &c : from.children()) {
        if (c->className() == QLatin1String("inherited")) {
            // The search starts at the root, so an inherited element need not sit at the same
            // depth as its target; names with no target are dropped.
            if (ReportElement *target = root.findByName(c->name()))
                apply(*c, *target, root);
            continue;
        }
        if (c->className() == QLatin1String("Variables")) {
            ReportElement *vars = childNamed(into, QStringLiteral("Variables"));
            if (!vars)
                vars = into.appendChild(std::make_shared<ReportElement>(QStringLiteral("Variables")));
            mergeVariables(*c, *vars);
            continue;
        }
        // A new object, or a list (Datasets, Formats...) that replaces the parent's.
        const auto &siblings = into.children();
        size_t at = siblings.size();
        // The last matching sibling is replaced at its own index, so the order of children is
        // kept.
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i]->className() == c->className() && siblings[i]->name() == c->name())
                at = i;
        if (at < siblings.size()) {
            into.takeChild(at);
            into.insertChild(at, c->clone());
        } else {
            into.appendChild(c->clone());
        }
    }
}

void guessClasses(ReportElement &e, int depth)
{
    // Depth 0 is the root, 1 a page, 2 a band. Trailing digits are stripped, so MasterData1
    // becomes TfrxMasterData, kept only when ObjectView classifies it as a band; other depth-2
    // elements keep their class.
    if (e.className() == QLatin1String("inherited") && depth > 0) {
        QString base = e.name();
        base.remove(QRegularExpression(QStringLiteral("\\d+$")));
        if (depth == 1) {
            // A page named Data becomes a data page; every other page becomes a report page.
            e.setClassName(e.name() == QLatin1String("Data") ? QStringLiteral("TfrxDataPage")
                                                             : QStringLiteral("TfrxReportPage"));
        } else if (depth == 2) {
            const QString cls = QStringLiteral("Tfrx") + base;
            if (ObjectView::kindOf(cls) == ElementKind::Band)
                e.setClassName(cls);
        }
    }
    for (const auto &c : e.children())
        guessClasses(*c, depth + 1);
}

} // namespace

ReportElementPtr InheritedLayout::merge(const ReportElement &child, const ReportElement &parent)
{
    auto result = parent.clone();
    apply(child, *result, *result);
    return result;
}

ReportElementPtr InheritedLayout::guess(const ReportElement &child)
{
    // Works on a clone, so the child tree is left unchanged.
    auto result = child.clone();
    result->setClassName(QStringLiteral("TfrxReport"));
    guessClasses(*result, 0);
    return result;
}

} // namespace report
