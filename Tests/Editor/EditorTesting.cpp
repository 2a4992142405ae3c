/*
 * Builds the editor window for the tests and turns strings of letters into actions, selections and
 * drags. SetUp() installs the test actions, which make() later looks up in the shared registry by
 * their identifiers. A drag reaches the view as Qt events: dragTo() sends the enter and the move,
 * and drop() adds the drop, both giving up once the view refuses. The view moves its boxes while
 * events are served, so dragTo() and hasSheet() settle first.
 */
#include "Tests/Editor/EditorTesting.h"

#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Sheets.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QMessageBox>

namespace kestrune {

namespace {

Dictionary warning(const QString& suggestion)
{
    return { { "KTWarning",
        Dictionary { { "Level", 2 }, { "Message", "Careful." }, { "Action", suggestion }, { "ApplyButton", "Add" },
            { "IgnoreButton", "Ignore" } } } };
}

// Works for the enter, move and drop events because their constructors take the same arguments. An
// event the view leaves unaccepted counts as IgnoreAction, whatever action it still carries.
template <class Event> Qt::DropAction send(QWidget& view, QPoint point, const QMimeData& pasteboard)
{
    // Both actions are offered, so the choice between copy and move is the view's own.
    Event event(point, Qt::CopyAction | Qt::MoveAction, &pasteboard, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

} // namespace

void EditorTest::SetUp()
{
    for (const char* name : { "A", "B", "C", "D", "S" })
        installShellAction({ .name = name, .parameters = { { "text", "" } } }, "cat");
    installShellAction({ .name = "F" }, "exit 1");
    installShellAction({ .name = "W", .extra = warning("test.S") }, "cat");
    installShellAction({ .name = "X", .extra = warning("") }, "cat");
    installShellAction({ .name = "Z", .extra = { { "KTDeprecated", true } } }, "cat");
    quarantinedBundle = installShellAction({ .name = "Q" }, "cat");
    m_beepReplacement = Beep::replace([this] { ++beeps; });

    window.setWidgetResizable(true);
    // The scroll area takes ownership of the view, which is why the fixture never deletes it.
    window.setWidget(view);
    window.resize(600, 700);
    controller->setDelegate(this);
    controller->setRunLocally(true);
    controller->setWorkflow(workflow);
    controller->setWorkflowView(view);
    showAndActivate(window);
}

void EditorTest::TearDown()
{
    // The controller is shared and could outlive the fixture, so it must not keep a pointer to it.
    controller->setDelegate(nullptr);
}

KTWorkflow::Actions EditorTest::make(const QString& names)
{
    auto& registry = KTActionRegistry::sharedActionRegistry();
    KTWorkflow::Actions actions;
    // Copies keep the registry's own action untouched and make "AA" two separate actions.
    for (const QChar name : names)
        actions.append(registry.regularActionWithBundleIdentifier(QString("test.") + name)->realAction()->copy());
    return actions;
}

std::unique_ptr<QMimeData> EditorTest::pasteboardWith(const QString& names)
{
    auto pasteboard = std::make_unique<QMimeData>();
    EXPECT_TRUE(KTPasteboardActions::fromActions(make(names), {})->write(*pasteboard));
    return pasteboard;
}

void EditorTest::fill(const QString& names)
{
    workflow->removeActions(workflow->actions());
    workflow->addActions(make(names));
    // Comes after both changes, since they may themselves have been recorded for undo.
    undoManager->removeAllActions();
    settle();
}

QString EditorTest::order() const
{
    // Compares the actions themselves and not their names, so a box left on an old copy with the
    // same letter is noticed.
    KTWorkflow::Actions shown;
    for (const KTActionView* box : view->actionViews())
        shown.append(box->action());
    EXPECT_TRUE(shown == workflow->actions());

    QString names;
    for (const auto& action : workflow->actions())
        names += action->isDisabled() ? action->name().toLower() : action->name();
    return names;
}

void EditorTest::select(const QString& names)
{
    view->deselectAll();
    // Goes by name, so "A" selects two boxes in a workflow "ABCDAB".
    for (KTActionView* box : view->actionViews()) {
        if (names.contains(box->action()->name()))
            view->selectActionView(box, true);
    }
}

QString EditorTest::selection() const
{
    QString names;
    for (const KTActionView* box : view->actionViews()) {
        // The box and the view both know the selection, and the two must agree.
        EXPECT_EQ(box->isSelected(), view->selectedActionViews().contains(box));
        if (box->isSelected())
            names += box->action()->name();
    }
    return names;
}

void EditorTest::settle() const
{
    // Serving one event can post the next, for instance when a layout resizes a box, so a single
    // turn may not be enough.
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents();
    // processEvents() called outside a running event loop leaves deleteLater() objects alive, so
    // they are removed here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPoint EditorTest::gapBefore(qsizetype index) const
{
    const auto boxes = view->actionViews();
    // Aims 20 pixels below the top of the box at the index. Past the end it aims 5 pixels under
    // the last box, and in an empty view at a fixed height of 50.
    if (index < boxes.size())
        return { 100, boxes[index]->y() + 20 };
    return { 100, boxes.isEmpty() ? 50 : boxes.last()->geometry().bottom() + 5 };
}

Qt::DropAction EditorTest::dragTo(const QMimeData& pasteboard, qsizetype index)
{
    settle();
    const QPoint point = gapBefore(index);
    // As in a real drag, a view that refuses the enter event gets no move.
    if (send<QDragEnterEvent>(*view, point, pasteboard) == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    return send<QDragMoveEvent>(*view, point, pasteboard);
}

Qt::DropAction EditorTest::drop(const QMimeData& pasteboard, qsizetype index)
{
    if (dragTo(pasteboard, index) == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    // The point is worked out again, because the move may have opened a gap and shifted the boxes.
    return send<QDropEvent>(*view, gapBefore(index), pasteboard);
}

bool EditorTest::hasSheet() const
{
    settle();
    return Sheets::attachedSheet(window);
}

QMessageBox& EditorTest::sheet() const
{
    // A reference cannot stand for a missing sheet, so the wait ends in an exception. The cast
    // below throws too if the sheet is not a message box.
    if (!waitUntil([this] { return hasSheet(); }))
        throw std::runtime_error("No sheet came up.");
    return dynamic_cast<QMessageBox&>(*Sheets::attachedSheet(window));
}

void EditorTest::press(const QString& button) const
{
    const QList<QAbstractButton*> buttons = sheet().buttons();
    // Without the marks of their mnemonics.
    const auto found = std::ranges::find_if(
        buttons, [&](const QAbstractButton* each) { return QString(each->text()).remove(u'&') == button; });
    // Leaves the function on failure, so the end iterator is never dereferenced. ASSERT needs a
    // function that returns void.
    ASSERT_TRUE(found != buttons.end()) << qPrintable(button);
    (*found)->click();
    // The click can close the sheet and change the workflow, so its effects are served before the
    // test goes on.
    settle();
}

} // namespace kestrune
