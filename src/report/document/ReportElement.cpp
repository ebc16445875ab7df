/*
 * Stores a layout element's attributes as an ordered list that is searched linearly and
 * case-insensitively. Children are owned through shared pointers, and each child keeps a raw
 * back-pointer to its parent: insertChild sets it and takeChild clears it. clone, findByName and
 * sameTree each walk the whole subtree recursively.
 */
#include "report/document/ReportElement.h"

namespace report {

bool ReportElement::hasAttribute(const QString &name) const
{
    for (const auto &a : m_attributes)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ReportElement::attribute(const QString &name, const QString &defaultValue) const
{
    for (const auto &a : m_attributes)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return defaultValue;
}

void ReportElement::setAttribute(const QString &name, const QString &value)
{
    for (auto &a : m_attributes)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    // A new name is appended at the end, so the order of the existing attributes is preserved for
    // round trips.
    m_attributes.append({name, value});
}

void ReportElement::removeAttribute(const QString &name)
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the first case-insensitive match is removed; any later duplicate that differs
            // only in case stays.
            m_attributes.removeAt(i);
            return;
        }
}

ReportElement *ReportElement::appendChild(std::shared_ptr<ReportElement> child)
{
    return insertChild(m_children.size(), std::move(child));
}

ReportElement *ReportElement::insertChild(size_t index, std::shared_ptr<ReportElement> child)
{
    child->m_parent = this;
    auto *raw = child.get();
    // An index past the end is clamped, so the child is appended.
    m_children.insert(m_children.begin() + std::min(index, m_children.size()), std::move(child));
    return raw;
}

std::shared_ptr<ReportElement> ReportElement::takeChild(size_t index)
{
    // An out-of-range index returns null and leaves the children untouched.
    if (index >= m_children.size())
        return nullptr;
    auto child = m_children[index];
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

ReportElement *ReportElement::findByName(const QString &name)
{
    // An empty search name never matches, so an empty query does not return unnamed elements.
    if (this->name().compare(name, Qt::CaseInsensitive) == 0 && !name.isEmpty())
        return this;
    for (auto &c : m_children)
        if (auto *found = c->findByName(name))
            return found;
    return nullptr;
}

std::shared_ptr<ReportElement> ReportElement::clone() const
{
    auto copy = std::make_shared<ReportElement>(m_className);
    copy->m_attributes = m_attributes;
    copy->m_text = m_text;
    for (const auto &c : m_children)
        copy->appendChild(c->clone());
    return copy;
}

bool ReportElement::sameTree(const ReportElement &other) const
{
    if (m_className != other.m_className || m_attributes != other.m_attributes || m_text != other.m_text
        || m_children.size() != other.m_children.size())
        return false;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->sameTree(*other.m_children[i]))
            return false;
    return true;
}

}  // namespace report
