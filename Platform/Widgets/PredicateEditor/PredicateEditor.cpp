/*
 * Keeps a tree of predicate rows and shows it as a column of row views, with a parent directly
 * above its children. The tree holds the predicate; the views are built anew after each change of
 * structure or look, while an edit within a row leaves them standing and just passes its signal
 * on. Adding and removing rows change the tree and then go through one closing step that rebuilds
 * the views, places the focus and emits the change.
 */
#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"

#include "Platform/Predicates/Rows/PredicateRow.h"
#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kestrune {

PredicateEditor::PredicateEditor(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

PredicateEditor::~PredicateEditor()
{
    // The base class would delete the views after the members are gone, yet each view holds a
    // reference to the templates.
    qDeleteAll(m_views);
}

void PredicateEditor::setRowTemplates(RowTemplates templates)
{
    m_templates = MergedRowTemplates(std::move(templates));
    // The old rows still give the predicate, from which a new tree is made with the new templates.
    setPredicate(predicate());
}

void PredicateEditor::setFormattingDictionary(const Dictionary& table)
{
    m_formatting = table.copy();
    reloadRows();
}

void PredicateEditor::setRowHeight(int height)
{
    m_rowHeight = height;
    reloadRows();
}

void PredicateEditor::setCanRemoveAllRows(bool canRemove)
{
    m_canRemoveAllRows = canRemove;
    reloadRows();
}

std::optional<Predicate> PredicateEditor::predicate() const
{
    return m_root ? m_root->predicate() : std::nullopt;
}

void PredicateEditor::setPredicate(const std::optional<Predicate>& predicate)
{
    // The assignment below destroys the old rows, so the views must let go of them first.
    discardViews();
    m_root = predicate ? PredicateRow::treeFor(*predicate, m_templates) : nullptr;
    reloadRows();
}

void PredicateEditor::addRow()
{
    // Without a template for a criterion nothing is added, not even the compound root.
    const auto content = m_templates.firstRow(false);
    if (!content)
        return;
    if (!m_root)
        m_root = std::make_unique<PredicateRow>(m_templates.firstRow(true));
    const PredicateRow::Children& rows = m_root->children();
    m_root->insertChild(std::make_unique<PredicateRow>(content), rows.empty() ? nullptr : rows.back().get());
    finishEdit(nullptr);
}

void PredicateEditor::addRowAfter(PredicateRow& row, bool isCompound)
{
    const auto content = m_templates.firstRow(false);
    if (!content)
        return;
    auto added = std::make_unique<PredicateRow>(content);
    // Kept because `added` may come to hold the group, while the focus goes to the criterion
    // inside it.
    const PredicateRow* criterion = added.get();
    if (isCompound) {
        auto group = std::make_unique<PredicateRow>(m_templates.firstRow(true));
        group->insertChild(std::move(added), nullptr);
        added = std::move(group);
    }
    if (row.isCompound())
        row.insertChild(std::move(added), nullptr);
    else
        row.parent()->insertChild(std::move(added), &row);
    finishEdit(criterion);
}

void PredicateEditor::removeRow(PredicateRow& row)
{
    // A compound row goes with the last row beneath it.
    PredicateRow* removed = &row;
    // With A over B over C, each an only child, removing C climbs to A, which is the root, and no
    // predicate is left.
    while (removed->parent() && removed->parent()->children().size() == 1)
        removed = removed->parent();

    discardViews();
    PredicateRow* parent = removed->parent();
    if (parent)
        parent->takeChild(*removed);
    else
        m_root.reset();
    finishEdit(parent);
}

void PredicateEditor::finishEdit(const PredicateRow* rowToFocus)
{
    reloadRows();
    for (PredicateRowView* view : std::as_const(m_views)) {
        if (view->row() == rowToFocus)
            view->takeFocus();
    }
    Q_EMIT predicateChanged();
}

void PredicateEditor::discardViews()
{
    // One of their controls may be the sender of the signal that is being served.
    for (PredicateRowView* view : std::exchange(m_views, {})) {
        m_layout->removeWidget(view);
        view->retire();
    }
}

void PredicateEditor::reloadRows()
{
    discardViews();
    if (m_root)
        addViews(*m_root, 0, true);
    updateGeometry();
    update();
}

// `isAlone` holds while each row from the root down is an only child. A root with one criterion
// gives two views that are alone; with two criteria the root alone is, so that either criterion
// can still be removed when the last may not.
void PredicateEditor::addViews(PredicateRow& row, int depth, bool isAlone)
{
    auto* view = new PredicateRowView(row, depth, m_templates, m_formatting, this);
    view->setMinimumHeight(std::max(m_rowHeight, view->sizeHint().height()));
    view->setRemovable(m_canRemoveAllRows || !isAlone);
    connect(view, &PredicateRowView::edited, this, &PredicateEditor::predicateChanged);
    // The handlers hold the row by reference. Retiring the view cuts its connections to the
    // editor, so they cannot run after that.
    connect(view, &PredicateRowView::additionRequested, this, [this, &row](bool group) { addRowAfter(row, group); });
    connect(view, &PredicateRowView::removalRequested, this, [this, &row] { removeRow(row); });
    m_layout->addWidget(view);
    view->show();
    // The first view follows the editor itself in the tab order, a later one the last button of
    // the view before it.
    view->chainFocusAfter(m_views.isEmpty() ? this : m_views.last()->lastControl());
    m_views.append(view);

    for (const auto& child : row.children())
        addViews(*child, depth + 1, isAlone && row.children().size() == 1);
}

void PredicateEditor::paintEvent(QPaintEvent*)
{
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.1F);
    QPainter painter(this);
    for (const PredicateRowView* view : m_views.mid(1))
        painter.fillRect(0, view->y(), width(), 1, color);
}

REGISTER_FORM_CLASS(PredicateEditor)

} // namespace kestrune
