/*
 * Gives the tests a workflow joined to a presenter that records what it is told, with helpers to
 * build, find and compare actions named by single letters. A test can call start() to fill the
 * workflow and wipe the record, make a change, and then compare the messages, order() or isChain()
 * with what it expects. The presenter also owns the undo manager lent to the workflow.
 */
#pragma once

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// A controller that lends an undo manager and notes what it is told.
class RecordingPresenter : public KTWorkflowPresenter {
public:
    using Action = const std::shared_ptr<KTAction>&;

    void workflowWillAddAction(Action action) override { messages << "willAdd " + action->name(); }
    void workflowDidAddAction(Action action) override { messages << "didAdd " + action->name(); }
    void workflowDidRemoveAction(Action action) override { messages << "didRemove " + action->name(); }
    void workflowDidMoveAction(Action action, qsizetype from, qsizetype to) override
    {
        messages << formatString("didMove %@ %d %d", action->name(), from, to);
    }
    void actionWasModified(Action action) override { modified << action->name(); }
    void actionDidChangeConnections(Action action) override { reconnected << action->name(); }
    void actionDidChangeInputType(Action action) override { messages << "inputType " + action->name(); }
    void actionDidChangeOutputType(Action action) override { messages << "outputType " + action->name(); }
    void workflowDidAddVariable(const std::shared_ptr<KTVariable>&) override { messages << "didAddVariable"; }
    void showVariablesView() override { messages << "showVariables"; }
    void _clearHeaderView() override { messages << "clearHeader"; }
    void _updateHeaderView() override { messages << "updateHeader"; }
    // Counted apart from `messages`, so a test that matches those exactly need not list it.
    void workflowWasModified() override { ++timesMadeUnsaved; }
    std::shared_ptr<UndoManager> _undoManager() const override { return undoManager; }
    bool isRunnerRunning() const override { return isRunning; }

    QStringList messages;
    // This list and `reconnected` are kept out of `messages` for the same reason. How their
    // entries interleave with the messages is therefore not recorded.
    QStringList modified;
    QStringList reconnected;
    int timesMadeUnsaved = 0;
    // The answer to isRunnerRunning(); a test sets it by hand to pretend that a run is going on.
    bool isRunning = false;
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
};

/// A workflow with a controller, whose actions are named by letters.
class WorkflowFixture : public testing::Test {
protected:
    WorkflowFixture() { workflow->setWorkflowController(presenter); }

    // Accepts and provides the same type, so actions made with the default type suit each other as
    // neighbours.
    static std::shared_ptr<KTAction> typed(const QString& name, const QString& type = TypeId::CocoaString)
    {
        return TestAction::create({ .name = name, .accepts = { type }, .provides = { type } });
    }
    // Declares no types at all, for input or output.
    static std::shared_ptr<KTAction> passThrough(const QString& name)
    {
        return TestAction::create({ .name = name, .accepts = {}, .provides = {} });
    }
    // One action per character: "AB" gives two, named "A" and "B".
    static KTWorkflow::Actions lettered(const QString& letters)
    {
        KTWorkflow::Actions actions;
        for (const QChar letter : letters)
            actions << typed(letter);
        return actions;
    }

    // Null if the action has no input point, as value() does not require the index to exist.
    static std::shared_ptr<KTConnectionPoint> inputOf(const std::shared_ptr<KTAction>& action)
    {
        return action->inputConnectionPoints().value(0);
    }
    static std::shared_ptr<KTConnectionPoint> outputOf(const std::shared_ptr<KTAction>& action)
    {
        return action->outputConnectionPoints().value(0);
    }

    /// Fills the workflow, as if it had been opened with these actions.
    void start(const KTWorkflow::Actions& actions)
    {
        // Adding marks the workflow as changed and sends messages, so both resets must come after
        // it. The presenter is overwritten in place: the workflow keeps the same controller, but
        // the undo manager is a new one.
        workflow->addActions(actions);
        workflow->setHasUnsavedChanges(false);
        *presenter = {};
    }

    // The position in order() is the index in the list only while each name is one character long.
    // The letter must be present, as a missing one gives index -1; of two equal letters the first
    // is found.
    std::shared_ptr<KTAction> action(QChar letter) const { return workflow->actions().at(order().indexOf(letter)); }
    KTWorkflow::Actions actions(const QString& letters) const
    {
        KTWorkflow::Actions found;
        for (const QChar letter : letters)
            found << action(letter);
        return found;
    }

    QString order() const
    {
        QString letters;
        for (const auto& action : workflow->actions())
            letters += action->name();
        return letters;
    }

    /// Whether the list is in this order, and exactly its neighbours are connected.
    testing::AssertionResult isChain(const QString& letters) const
    {
        QStringList links, expected;
        for (const auto& connector : workflow->connectors()) {
            const auto from = connector->pointA(), to = connector->pointB();
            // Both ends must exist and point back to this connector. Otherwise it counts as
            // "loose", which equals no pair of letters and so fails the comparison.
            const bool isAttached = from && to && from->connector() == connector && to->connector() == connector;
            links << (isAttached ? from->action()->name() + to->action()->name() : "loose");
        }
        // "ABC" expects "AB" and "BC"; an empty or single-letter list expects no links.
        for (qsizetype index = 1; index < letters.size(); ++index)
            expected << letters.mid(index - 1, 2);
        // The order of the connectors does not matter, so both lists are sorted first. A duplicate
        // link still shows, as the lists then differ in length.
        links.sort();
        expected.sort();
        if (order() == letters && links == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << order().toStdString() << " joined by " << links.join(u' ').toStdString();
    }

    // Ask again after start(), which replaces the manager and may leave an earlier reference
    // dangling.
    UndoManager& undoManager() const { return *presenter->undoManager; }

    // Declared before the workflow, so the fixture lets go of the workflow first. Both exist by
    // the time the constructor's body joins them.
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
};

} // namespace kestrune
