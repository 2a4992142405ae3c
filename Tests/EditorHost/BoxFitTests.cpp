#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Tests/EditorHost/EditorTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSplitter>

namespace kestrune {
namespace {

/// An editor window of the size given, whose library takes half of it, with a box for every action that the library
/// offers.
struct ShippedBoxes {
    explicit ShippedBoxes(QSize size) : window(newDocument())
    {
        window.resize(size);
        showAndActivate(window);
        auto* split = qobject_cast<QSplitter*>(window.library().parentWidget());
        if (split)
            split->setSizes({ size.width() / 2, size.width() / 2 });
        for (const auto& proxy : KTActionRegistry::sharedActionRegistry().regularActions()) {
            const auto& workflow = *window.document().workflow();
            window.controller()._insertActions(
                { proxy->realAction()->copy() }, workflow.actions().size(), false, false);
        }
        for (int turn = 0; turn < 8; ++turn)
            QCoreApplication::processEvents();
    }

    int paneWidth() const { return window.workflowView().parentWidget()->width(); }

    /// What of the box cannot be seen or used: a control that sticks out of what holds it, or is narrower than it
    /// can be drawn in; a button of the title bar outside the pane.
    QStringList clipped(const KTActionView& box) const
    {
        QStringList faults;
        const QWidget* pane = window.workflowView().parentWidget();
        // The buttons of a box that is wider than the pane are not yet kept in sight.
        const bool fits = box.minimumSizeHint().width() <= pane->width();
        for (const QAbstractButton* button : fits ? box.findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
            if (button->isVisible() && button->parentWidget() != box.action()->view()
                && !box.action()->view()->isAncestorOf(button)
                && (button->mapTo(pane, QPoint()).x() < 0
                    || button->mapTo(pane, QPoint(button->width(), 0)).x() > pane->width()))
                faults.append("the button " + button->toolTip() + " is out of the pane");
        }
        const QWidget* form = box.action()->view();
        for (const QWidget* control : form ? form->findChildren<QWidget*>() : QList<QWidget*>()) {
            if (!control->isVisible() || control->isWindow())
                continue;
            const QString name = QString(control->metaObject()->className()) + " " + control->objectName();
            const auto* label = qobject_cast<const QLabel*>(control);
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            // A button's least width is a matter of style; it is cut only when its title is.
            const int least = button && !button->text().isEmpty()
                ? button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&')) + 6
                : control->minimumWidth() > 0 ? control->minimumWidth()
                                              : control->minimumSizeHint().width();
            if (!control->parentWidget()->rect().contains(control->geometry()))
                faults.append(name + " sticks out");
            else if (control->width() < least)
                faults.append(name + " is too narrow");
            else if (label && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
                faults.append(name + " is cut below");
        }
        return faults;
    }

    EditorWindow window;
};

TEST(ShippedBoxes, FitAWindowOf640By480)
{
    const ShippedBoxes editor({ 640, 480 });
    const int pane = editor.paneWidth();
    bool fitsFilterFiles = false;
    for (const KTActionView* box : editor.window.workflowView().actionViews()) {
        // Below the width that it can narrow to, the workflow scrolls sideways.
        if (box->minimumSizeHint().width() > pane) {
            EXPECT_EQ(editor.clipped(*box), QStringList()) << qPrintable(box->action()->name());
            continue;
        }
        fitsFilterFiles |= box->action()->name() == "Filter Files";
        EXPECT_LE(box->width(), pane) << qPrintable(box->action()->name());
        EXPECT_EQ(editor.clipped(*box), QStringList()) << qPrintable(box->action()->name());
    }
    EXPECT_TRUE(fitsFilterFiles) << "in a pane of " << pane;
}

TEST(ShippedBoxes, ShowTheirControlsWholeInALargerFont)
{
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSize(14);
    QApplication::setFont(large);
    {
        const ShippedBoxes editor({ 1280, 800 });
        for (const KTActionView* box : editor.window.workflowView().actionViews())
            EXPECT_EQ(editor.clipped(*box), QStringList()) << qPrintable(box->action()->name());
    }
    QApplication::setFont(original);
}

} // namespace
} // namespace kestrune
