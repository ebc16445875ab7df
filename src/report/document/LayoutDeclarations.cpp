/*
 * Lists a layout root's declared datasets and variables. declarationItems uses a direct child
 * element named after the list, taking its children as items; only when none exists does it parse
 * the root's PropData stream and read each string stored under that name as the attributes of an
 * <item> element. datasets and variables then read the same attribute names from items of either
 * source.
 */
#include "report/document/LayoutDeclarations.h"

#include "report/document/DelphiPropertyStream.h"
#include "report/document/LayoutReader.h"

#include <functional>

namespace report
{

namespace
{

// Only direct children are searched, and the first match wins.
const ReportElement *childByClass(const ReportElement &root, const QString &cls)
{
    for (const auto &c : root.children())
        if (c->className() == cls)
            return c.get();
    return nullptr;
}

// PropData keeps each list item as a string of XML attributes: ' DataSet="x" DataSetName="y"'.
QList<ReportElementPtr> propDataItems(const ReportElement &root, const QString &listName)
{
    QList<ReportElementPtr> items;
    const QString hex = root.attribute(QStringLiteral("PropData"));
    if (hex.isEmpty())
        return items;
    const auto props = DelphiPropertyStream::parseHex(hex);
    for (const auto &p : props) {
        // Names are matched case-insensitively, and every matching pair contributes items.
        if (p.first.compare(listName, Qt::CaseInsensitive) != 0)
            continue;
        // Nested lists are flattened by recursion; strings that do not parse as XML and values of
        // other types add nothing.
        std::function<void(const QVariant &)> collect = [&](const QVariant &v) {
            if (v.typeId() == QMetaType::QVariantList) {
                for (const auto &inner : v.toList())
                    collect(inner);
            } else if (v.typeId() == QMetaType::QString) {
                if (auto item =
                        LayoutReader::readXml(QStringLiteral("<item ") + v.toString() + QStringLiteral("/>")))
                    items.append(item);
            }
        };
        collect(p.second);
    }
    return items;
}

QList<ReportElementPtr> declarationItems(const ReportElement &root, const QString &listName)
{
    if (const auto *list = childByClass(root, listName))
        return QList<ReportElementPtr>(list->children().begin(), list->children().end());
    return propDataItems(root, listName);
}

} // namespace

QList<DatasetDeclaration> LayoutDeclarations::datasets(const ReportElement &root)
{
    QList<DatasetDeclaration> out;
    for (const auto &item : declarationItems(root, QStringLiteral("Datasets"))) {
        DatasetDeclaration d{item->attribute(QStringLiteral("DataSet")),
                             item->attribute(QStringLiteral("DataSetName"))};
        // An item with only DataSet="Orders" gets userName "Orders"; an item with neither
        // attribute is dropped.
        if (d.userName.isEmpty())
            d.userName = d.component;
        if (!d.userName.isEmpty())
            out.append(d);
    }
    return out;
}

QList<VariableDeclaration> LayoutDeclarations::variables(const ReportElement &root)
{
    QList<VariableDeclaration> out;
    for (const auto &item : declarationItems(root, QStringLiteral("Variables"))) {
        const QString name = item->attribute(QStringLiteral("Name"));
        if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
            continue;
        out.append({name, item->attribute(QStringLiteral("Value"))});
    }
    return out;
}

} // namespace report
