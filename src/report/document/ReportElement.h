#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

namespace report {

// One element of a layout document: the class name (XML tag), its attributes in their
// original order and spelling, and its children. Attribute values are kept as the raw
// text of the file so that an unchanged document saves back to the same tree; typed
// views interpret them on demand.
class ReportElement {
public:
    explicit ReportElement(QString className = {}) : m_className(std::move(className)) {}

    const QString &className() const { return m_className; }
    void setClassName(const QString &name) { m_className = name; }

    // Attributes are matched case-insensitively, as the format's readers do.
    bool hasAttribute(const QString &name) const;
    QString attribute(const QString &name, const QString &defaultValue = {}) const;
    void setAttribute(const QString &name, const QString &value);  // keeps position when present
    void removeAttribute(const QString &name);
    const QList<QPair<QString, QString>> &attributes() const { return m_attributes; }

    // Text content between the tags (rare in the format, kept for round trips).
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    ReportElement *parent() const { return m_parent; }
    const std::vector<std::shared_ptr<ReportElement>> &children() const { return m_children; }
    ReportElement *appendChild(std::shared_ptr<ReportElement> child);
    ReportElement *insertChild(size_t index, std::shared_ptr<ReportElement> child);
    std::shared_ptr<ReportElement> takeChild(size_t index);

    // Convenience for the component name, which every report object carries.
    QString name() const { return attribute(QStringLiteral("Name")); }

    // Depth-first search by component name (case-insensitive); nullptr when absent.
    ReportElement *findByName(const QString &name);

    // Deep copy without a parent.
    std::shared_ptr<ReportElement> clone() const;

    // Structural equality: class names, attributes (order and text) and children.
    bool sameTree(const ReportElement &other) const;

private:
    QString m_className;
    QList<QPair<QString, QString>> m_attributes;
    QString m_text;
    ReportElement *m_parent = nullptr;
    std::vector<std::shared_ptr<ReportElement>> m_children;
};

using ReportElementPtr = std::shared_ptr<ReportElement>;

}  // namespace report
