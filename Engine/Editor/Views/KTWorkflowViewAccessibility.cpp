// A KTWorkflowView as a screen reader sees it: a list of the header and the boxes, from the top down.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"

#include <QAccessibleWidget>

namespace kestrune {

namespace {

// Holds no copy of the children: each query asks the view again, so boxes that come and go need no
// bookkeeping here. The header, when there is one, has index 0 and the boxes follow it. With a
// header and three boxes there are four children, and the second box is at 2.
class AccessibleWorkflowView : public QAccessibleWidget {
public:
    explicit AccessibleWorkflowView(KTWorkflowView* view) : QAccessibleWidget(view, QAccessible::List) { }

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // For an index out of range value() gives null, and Qt answers null for a null object.
        return QAccessible::queryAccessibleInterface(children().value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(children().indexOf(child->object())) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes a point on the screen, so it is mapped into each box's own coordinates before
        // the test.
        for (KTActionView* box : view()._visibleActionViews()) {
            if (box->containsPoint(box->mapFromGlobal(QPoint(x, y))))
                return QAccessible::queryAccessibleInterface(box);
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return KTLocalized("workflow");
        // The title may still hold "[*]", where Qt puts its mark for unsaved changes. It is not
        // meant to be read aloud.
        if (kind == QAccessible::Description)
            return view().window()->windowTitle().remove("[*]");
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = true;
        return state;
    }

private:
    const KTWorkflowView& view() const { return *static_cast<KTWorkflowView*>(widget()); }

    QList<QObject*> children() const
    {
        const KTWorkflowView::ActionViews boxes = view().actionViews();
        QList<QObject*> children(boxes.begin(), boxes.end());
        if (QWidget* header = view().headerView())
            children.prepend(header);
        return children;
    }
};

QAccessibleInterface* createInterface(const QString&, QObject* object)
{
    // Qt offers every kind of object to a factory. Null makes it go on to the other factories.
    auto* view = qobject_cast<KTWorkflowView*>(object);
    return view ? new AccessibleWorkflowView(view) : nullptr;
}

// The comma expression installs the factory while statics are initialised, so nothing has to call
// into this code first.
[[maybe_unused]] const bool isInstalled = (QAccessible::installFactory(createInterface), true);

} // namespace

} // namespace kestrune
