#include "Engine/Library/Views/KTSmartGroupsPredicateViewController.h"

#include "Engine/Library/Rows/KTActionAnyOfCollectionRowTemplate.h"
#include "Engine/Library/Rows/KTActionDateAddedRowTemplates.h"
#include "Engine/Library/Rows/KTActionRelevanceRowTemplate.h"
#include "Platform/Predicates/Rows/CompoundRowTemplate.h"
#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"

#include <QScreen>

namespace kestrune {
namespace {

template <class Row> std::shared_ptr<RowTemplate> shared(Row row)
{
    return std::make_shared<Row>(std::move(row));
}

/// Nothing gives an action a relevance, and the library drops a top-level group that asks for one when it next
/// starts; so that row only shows criteria that already use it, and is not offered for new ones.
RowTemplates rowsForActions(bool showsRelevance)
{
    using enum PredicateOperator;
    RowTemplates rows {
        shared(CompoundRowTemplate({ CompoundType::And, CompoundType::Or, CompoundType::Not })),
        shared(ComparisonRowTemplate({ { "Name", "name" } }, { Contains, BeginsWith, EndsWith, Equal, NotEqual },
            RowControl::text(), IgnoringCaseAndDiacritics)),
        shared(KTActionAnyOfCollectionRowTemplate(
            { { "Category", "categories" }, { "Application", "applications" }, { "Keyword", "keywords" },
                { "Input Type", "inputTypeNames" }, { "Result Type", "outputTypeNames" } },
            { Contains, In, BeginsWith, EndsWith, Equal }, IgnoringCaseAndDiacritics)),
        shared(ComparisonRowTemplate({ { "Use Count", "useCount" } },
            { GreaterOrEqual, Greater, LessOrEqual, Less, Equal, NotEqual }, RowControl::number(1, { .minimum = 0 }))),
    };
    if (showsRelevance)
        rows.append(shared(KTActionRelevanceRowTemplate()));
    rows.append({ shared(KTActionDateAddedRelativeRowTemplate()), shared(KTActionDateAddedWithinLastRowTemplate()),
        shared(KTActionDateAddedSpecificRowTemplate()) });
    return rows;
}

} // namespace

KTSmartGroupsPredicateViewController::KTSmartGroupsPredicateViewController(QWidget* parent)
    : QScrollArea(parent)
    , m_editor(new PredicateEditor)
{
    m_editor->setRowHeight(25);
    m_editor->setCanRemoveAllRows(false);
    m_editor->setRowTemplates(rowsForActions(false));
    setWidget(m_editor);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    connect(m_editor, &PredicateEditor::predicateChanged, this, &QWidget::updateGeometry);
}

std::optional<Predicate> KTSmartGroupsPredicateViewController::criteria() const
{
    return m_editor->predicate();
}

void KTSmartGroupsPredicateViewController::setCriteria(const std::optional<Predicate>& criteria)
{
    m_editor->setRowTemplates(rowsForActions(criteria && criteria->usesKeyPath("relevance")));
    m_editor->setPredicate(criteria);
    if (!criteria)
        m_editor->addRow();
}

QSize KTSmartGroupsPredicateViewController::sizeHint() const
{
    // Room for a few rows at first and for all of them as they come, up to half the screen; beyond that they scroll.
    const QSize least = QSize(40, 11) * fontMetrics().height();
    const int most = std::max(least.height(), screen()->availableGeometry().height() / 2);
    const int rows = m_editor->sizeHint().height() + 2 * frameWidth();
    return { least.width(), std::clamp(rows, least.height(), most) };
}

} // namespace kestrune
