/*
 * Makes several row templates act as one, by merging the items of their pop-ups and moving a row
 * to another template when a choice calls for it. `rowForPredicate` and `firstRow` hand out
 * copies, so the templates keep their own state. `choices` lists what a column may offer and
 * `choose` applies a title from it; both draw on `alternatives`, the templates that can show what
 * the row has selected before that column.
 */
#include "Platform/Predicates/Rows/MergedRowTemplates.h"

#include "Platform/Predicates/Rows/CompoundRowTemplate.h"

#include <QSet>

namespace kestrune {
namespace {

using Kind = RowControl::Kind;

/// For how many columns, from the given one on, the other controls can show what the row's do.
qsizetype agreement(const QList<RowControl>& row, const QList<RowControl>& other, qsizetype first)
{
    qsizetype column = first;
    for (; column < std::min(row.size(), other.size()); ++column) {
        if (row[column].kind != other[column].kind)
            break;
        // Pop-ups agree by title, and it is enough that the other one has the selected title among
        // its items. For the other kinds of control the kind alone decides.
        if (row[column].kind == Kind::PopUp && other[column].indexOfTitle(row[column].selectedTitle()) < 0)
            break;
    }
    return column - first;
}

void carryOver(const RowControl& from, RowControl& to, bool isSameProperty)
{
    if (from.kind != to.kind)
        return;
    if (to.kind == Kind::PopUp)
        to.selectTitle(from.selectedTitle());
    // A number means something else for another property.
    const bool numberFits = to.kind == Kind::Number && isSameProperty && from.value.toReal() >= to.format.minimum
        && from.value.toReal() <= to.format.maximum && from.format.fractionDigits <= to.format.fractionDigits;
    if (to.kind == Kind::Text || to.kind == Kind::Date || numberFits)
        to.value = from.value;
}

} // namespace

MergedRowTemplates::MergedRowTemplates(RowTemplates templates) : m_templates(std::move(templates))
{
    // Ensures that there is a compound row to put others beneath. A compound template without any
    // controls does not count.
    if (!firstRow(true))
        m_templates.append(std::make_shared<CompoundRowTemplate>(QList { CompoundType::And }));
}

std::shared_ptr<RowTemplate> MergedRowTemplates::firstRow(bool isCompound) const
{
    for (const auto& candidate : m_templates) {
        if (candidate->isCompound() == isCompound && !candidate->templateViews().isEmpty())
            return candidate->copy();
    }
    return nullptr;
}

std::shared_ptr<RowTemplate> MergedRowTemplates::rowForPredicate(const Predicate& predicate) const
{
    const auto best = RowTemplate::bestMatch(m_templates, predicate);
    // A best match that rates 0 still cannot show the predicate, so no row is made.
    if (!best || best->matchForPredicate(predicate) <= 0)
        return nullptr;
    auto row = best->copy();
    row->setPredicate(predicate);
    return row;
}

RowTemplates MergedRowTemplates::alternatives(RowTemplate& row, qsizetype column) const
{
    RowTemplates found;
    for (const auto& candidate : m_templates) {
        const QList<RowControl>& views = candidate->templateViews();
        // The columns left of this one must all agree. For column 2, a template that lacks the
        // row's selected title in column 0 or 1 is left out.
        if (candidate->isCompound() == row.isCompound() && column < views.size() && views[column].kind == Kind::PopUp
            && agreement(row.templateViews(), views, 0) >= column)
            found.append(candidate);
    }
    return found;
}

QList<RowControl::Item> MergedRowTemplates::choices(RowTemplate& row, qsizetype column) const
{
    QList<RowControl::Item> items;
    QSet<QString> titles;
    const auto merge = [&](const RowControl& popUp) {
        for (const RowControl::Item& item : popUp.items) {
            // The first item with a title wins. A separator is skipped at the start and after
            // another one, so that merging leaves no gaps; one at the very end is removed below.
            if (item.isSeparator ? items.isEmpty() || items.last().isSeparator : titles.contains(item.title))
                continue;
            items.append(item);
            if (!item.isSeparator)
                titles.insert(item.title);
        }
    };
    for (const auto& candidate : alternatives(row, column))
        merge(candidate->templateViews()[column]);
    // A row may have found items since its template did.
    merge(row.templateViews()[column]);
    if (!items.isEmpty() && items.last().isSeparator)
        items.removeLast();
    return items;
}

std::shared_ptr<RowTemplate> MergedRowTemplates::choose(
    const std::shared_ptr<RowTemplate>& row, qsizetype column, const QString& title) const
{
    QList<RowControl>& views = row->templateViews();
    // The row's own pop-up has the title, so the same row is changed in place and returned.
    // Otherwise the caller gets a new row and `row` stays as it was.
    if (views[column].indexOfTitle(title) >= 0) {
        views[column].selectTitle(title);
        return row;
    }

    std::shared_ptr<RowTemplate> best;
    qsizetype bestAgreement = -1;
    for (const auto& candidate : alternatives(*row, column)) {
        // Counts how many columns right of the choice would keep their setting. As only a greater
        // count replaces the best, the earlier template wins a tie.
        const qsizetype kept = agreement(views, candidate->templateViews(), column + 1);
        if (candidate->templateViews()[column].indexOfTitle(title) >= 0 && kept > bestAgreement) {
            best = candidate;
            bestAgreement = kept;
        }
    }
    if (!best)
        return row;

    auto replacement = best->copy();
    QList<RowControl>& newViews = replacement->templateViews();
    // A change in column 0 counts as another property, so a number is carried over only for a
    // choice further right.
    for (qsizetype i = 0; i < std::min(views.size(), newViews.size()); ++i)
        carryOver(views[i], newViews[i], column > 0);
    // After the loop, which has carried the old title into this column as well.
    newViews[column].selectTitle(title);
    return replacement;
}

} // namespace kestrune
