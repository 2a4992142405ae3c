#pragma once

#include "Platform/Predicates/Rows/MergedRowTemplates.h"

namespace kestrune {

/// One row of the predicate editor, which owns the rows beneath it.
///
/// Until it is edited a row stands for the very predicate from which it was made, so that looking at criteria never
/// changes them, even where the controls can show them only roughly or not at all.
class PredicateRow {
public:
    using Children = std::vector<std::unique_ptr<PredicateRow>>;

    explicit PredicateRow(std::shared_ptr<RowTemplate> content) : m_content(std::move(content)) { }
    /// The rows for a predicate. The topmost is always a compound row.
    static std::unique_ptr<PredicateRow> treeFor(const Predicate& predicate, const MergedRowTemplates& templates);

    /// Null for a predicate that no template claims.
    const std::shared_ptr<RowTemplate>& content() const { return m_content; }
    /// Also to be called when the controls of the present content were changed.
    void setEditedContent(std::shared_ptr<RowTemplate> content);
    bool isCompound() const { return m_content && m_content->isCompound(); }
    std::optional<Predicate> predicate() const;

    PredicateRow* parent() const { return m_parent; }
    const Children& children() const { return m_children; }
    /// Puts the row after that child, or first when there is none.
    void insertChild(std::unique_ptr<PredicateRow> row, const PredicateRow* after);
    std::unique_ptr<PredicateRow> takeChild(const PredicateRow& row);

private:
    static std::unique_ptr<PredicateRow> rowFor(const Predicate& predicate, const MergedRowTemplates& templates);
    Children::iterator find(const PredicateRow* child);
    void adopt(std::unique_ptr<PredicateRow> row, Children::iterator place);
    void markEdited();

    std::shared_ptr<RowTemplate> m_content;
    std::optional<Predicate> m_original;
    PredicateRow* m_parent = nullptr;
    Children m_children;
};

} // namespace kestrune
