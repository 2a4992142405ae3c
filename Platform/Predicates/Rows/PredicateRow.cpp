#include "Platform/Predicates/Rows/PredicateRow.h"

#include "Platform/Objects/Exception.h"

#include <algorithm>

namespace kestrune {

std::unique_ptr<PredicateRow> PredicateRow::rowFor(const Predicate& predicate, const MergedRowTemplates& templates)
{
    // A damaged predicate may trip a template's assertions. It is then kept like any other that has no template.
    std::shared_ptr<RowTemplate> content;
    logExceptions([&] { content = templates.rowForPredicate(predicate); });

    auto row = std::make_unique<PredicateRow>(content);
    row->m_original = predicate;
    if (row->isCompound()) {
        for (const Predicate& subpredicate : content->displayableSubpredicatesOfPredicate(predicate))
            row->adopt(rowFor(subpredicate, templates), row->m_children.end());
    }
    return row;
}

std::unique_ptr<PredicateRow> PredicateRow::treeFor(const Predicate& predicate, const MergedRowTemplates& templates)
{
    auto row = rowFor(predicate, templates);
    if (row->isCompound())
        return row;

    auto root = std::make_unique<PredicateRow>(templates.firstRow(true));
    root->m_content->setPredicate(Predicate::allOf({}));
    root->m_original = predicate;
    root->adopt(std::move(row), root->m_children.end());
    return root;
}

void PredicateRow::setEditedContent(std::shared_ptr<RowTemplate> content)
{
    m_content = std::move(content);
    markEdited();
}

std::optional<Predicate> PredicateRow::predicate() const
{
    if (m_original || !m_content)
        return m_original;
    QList<Predicate> subpredicates;
    for (const auto& child : m_children) {
        if (const auto subpredicate = child->predicate())
            subpredicates.append(*subpredicate);
    }
    return m_content->predicateWithSubpredicates(subpredicates);
}

void PredicateRow::insertChild(std::unique_ptr<PredicateRow> row, const PredicateRow* after)
{
    const auto place = find(after);
    adopt(std::move(row), place == m_children.end() ? m_children.begin() : place + 1);
    markEdited();
}

std::unique_ptr<PredicateRow> PredicateRow::takeChild(const PredicateRow& row)
{
    const auto place = find(&row);
    if (place == m_children.end())
        return nullptr;
    auto child = std::move(*place);
    m_children.erase(place);
    child->m_parent = nullptr;
    markEdited();
    return child;
}

PredicateRow::Children::iterator PredicateRow::find(const PredicateRow* child)
{
    return std::ranges::find(m_children, child, &std::unique_ptr<PredicateRow>::get);
}

void PredicateRow::adopt(std::unique_ptr<PredicateRow> row, Children::iterator place)
{
    row->m_parent = this;
    m_children.insert(place, std::move(row));
}

void PredicateRow::markEdited()
{
    for (PredicateRow* row = this; row; row = row->m_parent)
        row->m_original.reset();
}

} // namespace kestrune
