/*
 * Presents a box to assistive tools as a group named after its action. Qt asks the installed
 * factory for an interface, and the answers are read from the box at each query, so nothing here
 * needs updating when the box changes.
 */
#include "Engine/Editor/Views/Boxes/KTActionViewAccessibility.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"

namespace kestrune {

// The lambda captures nothing, so every call passes the same function and each new box can call
// this.
void KTActionViewAccessibility::install()
{
    // Qt keeps a factory only once.
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* box = qobject_cast<KTActionView*>(object);
        // Null leaves other objects to Qt's other factories.
        return box ? new KTActionViewAccessibility(*box) : nullptr;
    });
}

KTActionViewAccessibility::KTActionViewAccessibility(KTActionView& box) : QAccessibleWidget(&box, QAccessible::Grouping)
{
}

KTActionView& KTActionViewAccessibility::box() const
{
    return *static_cast<KTActionView*>(widget());
}

QString KTActionViewAccessibility::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name)
        return box().action()->name();
    return kind == QAccessible::Description ? KTLocalized("action") : QAccessibleWidget::text(kind);
}

QRect KTActionViewAccessibility::rect() const
{
    return KTActionShape::actionFrameForBounds(QAccessibleWidget::rect());
}

QAccessible::State KTActionViewAccessibility::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = state.expandable = true;
    // Focus is reported by selection, not by the keyboard.
    state.selected = state.focused = box().isSelected();
    state.collapsed = box().isCollapsed();
    state.expanded = !box().isCollapsed();
    return state;
}

void KTActionViewAccessibility::doAction(const QString& name)
{
    // Selects first, because the focused state above follows the selection.
    if (KTWorkflowView* view = box().workflowView(); view && name == setFocusAction())
        view->selectActionView(&box(), false);
    QAccessibleWidget::doAction(name);
}

} // namespace kestrune
