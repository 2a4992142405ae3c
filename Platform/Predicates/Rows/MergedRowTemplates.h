#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// The templates of one editor, seen as a tree of choices.
///
/// Templates whose pop-ups have an item of the same title share that item, and each pop-up of a row offers the items of
/// all the templates that agree with the row up to there. Compound templates and the others form separate trees.
class MergedRowTemplates {
public:
    /// Without a compound template among them, one for `And` is added.
    explicit MergedRowTemplates(RowTemplates templates = {});

    /// A copy of the first template of the kind; null when there is none.
    std::shared_ptr<RowTemplate> firstRow(bool isCompound) const;
    /// A copy of the best template, showing the predicate; null when none claims it.
    std::shared_ptr<RowTemplate> rowForPredicate(const Predicate& predicate) const;

    /// The items of the row's pop-up in that column.
    QList<RowControl::Item> choices(RowTemplate& row, qsizetype column) const;
    /// The row after the user chose one of those: itself, or a copy of another template that keeps what it can.
    std::shared_ptr<RowTemplate> choose(
        const std::shared_ptr<RowTemplate>& row, qsizetype column, const QString& title) const;

private:
    RowTemplates alternatives(RowTemplate& row, qsizetype column) const;

    RowTemplates m_templates;
};

} // namespace kestrune
