// A KTWorkflow's state, its queries, and how it listens and speaks to its actions.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflowOptions.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

namespace {

bool isEnabled(const std::shared_ptr<KTAction>& action)
{
    return !action->isDisabled();
}

/// One action's exception does not keep the message from the others.
void sendToEach(const KTWorkflow::Actions& actions, void (KTAction::*message)())
{
    for (const auto& action : actions)
        logExceptions([&] { std::invoke(message, action); });
}

// Ends each description with a newline, so an empty list adds nothing to the text around it.
template <class T> QString descriptionLines(const QList<std::shared_ptr<T>>& objects)
{
    QString lines;
    for (const auto& object : objects)
        lines += object->description() + u'\n';
    return lines;
}

} // namespace

KTWorkflow::KTWorkflow()
    : m_uuid(createUUID())
    , m_options(std::make_shared<KTWorkflowOptions>())
    , m_metaData(KTWorkflowPersonality::generalWorkflowPersonality()->defaultWorkflowMetaData())
{
}

KTWorkflow::~KTWorkflow() = default;

std::shared_ptr<KTWorkflow> KTWorkflow::create()
{
    std::shared_ptr<KTWorkflow> workflow(new KTWorkflow);
    // The lambda takes a raw pointer because the subscription belongs to the workflow itself; a
    // shared pointer in it would keep the workflow alive for good.
    workflow->m_metaDataObservation = workflow->observe(
        "workflowMetaData.metaData", [self = workflow.get()](const Change&) { self->metaDataDidChange(); });
    return workflow;
}

// Everything but the UUID, input and actions is as create makes it: the general kind, new options,
// no variables, no file URL and no controller.
std::shared_ptr<KTWorkflow> KTWorkflow::copy() const
{
    Actions copies;
    for (const auto& action : m_actions)
        copies.append(action->copy());

    auto workflow = create();
    workflow->setUUID(m_uuid);
    workflow->setInput(m_input);
    workflow->setActions(copies);
    return workflow;
}

void KTWorkflow::setInput(const Value& input)
{
    if (m_input.isIdenticalTo(input))
        return;
    m_input = input;
    setHasUnsavedChanges(true);
}

// Counts the edit before the early return, so editCount grows even when the flag is already set.
// Two edits after a save raise the count by 2 but tell the controller once, on the step from false
// to true. Passing false leaves the count alone.
void KTWorkflow::setHasUnsavedChanges(bool hasUnsavedChanges)
{
    if (hasUnsavedChanges) {
        const auto edit = changing("editCount");
        ++m_editCount;
    }
    if (m_hasUnsavedChanges == hasUnsavedChanges)
        return;
    const auto change = changing("hasUnsavedChanges");
    m_hasUnsavedChanges = hasUnsavedChanges;
    if (hasUnsavedChanges)
        tellController(&KTWorkflowPresenter::workflowWasModified);
}

KTWorkflow::Actions KTWorkflow::actions() const
{
    return m_actions.items();
}

// Announces canRun but does not touch hasUnsavedChanges or editCount; a caller for whom this is an
// edit must mark it.
void KTWorkflow::setActions(const Actions& actions)
{
    const auto change = changingCanRun();
    m_actions.assign(actions);
}

qsizetype KTWorkflow::indexOfAction(const KTAction* action) const
{
    return m_actions.indexOf(action);
}

// A linear search, unlike indexOfAction; the first action with the UUID wins.
std::shared_ptr<KTAction> KTWorkflow::actionForUUID(const QString& uuid) const
{
    const auto found = std::ranges::find(m_actions, uuid, &KTAction::UUID);
    return found == m_actions.end() ? nullptr : *found;
}

std::shared_ptr<KTAction> KTWorkflow::lastEnabledActionBeforeIndex(qsizetype index) const
{
    // The decrement comes first, so the action at the index itself is left out and passing the
    // size starts at the last action. The loop relies on the list answering null for an index
    // outside it.
    while (auto action = m_actions[--index]) {
        if (isEnabled(action))
            return action;
    }
    return nullptr;
}

std::shared_ptr<KTAction> KTWorkflow::nextEnabledActionAfterIndex(qsizetype index) const
{
    // indexOfAction answers -1 for a stranger. Without this check the increment below would turn
    // that into 0 and answer from the start of the chain.
    if (index < 0)
        return nullptr;
    while (auto action = m_actions[++index]) {
        if (isEnabled(action))
            return action;
    }
    return nullptr;
}

std::shared_ptr<KTAction> KTWorkflow::lastActionWithDefinedOutputBeforeIndex(qsizetype index) const
{
    if (index <= 0 || index >= m_actions.size())
        return m_actions[index];

    // An action without an output point has an empty type and is passed over like "*". With four
    // enabled actions whose outputs are text, "*", "*" and text, index 3 tries 2 and 1, then
    // answers the action at 0.
    while (auto action = m_actions[--index]) {
        const auto point = action->outputConnectionPoints().value(0);
        const QString type = point ? point->UTIType() : QString();
        if (isEnabled(action) && !type.isEmpty() && type != u"*")
            return action;
    }
    return nullptr;
}

qsizetype KTWorkflow::displayedIndexOfAction(const std::shared_ptr<KTAction>& action) const
{
    if (action && action->isDisabled())
        return 0;
    // Counts the enabled actions before this one. In a chain of enabled, disabled, enabled, the
    // third action gets 1 + 1 = 2. Null or an action outside the list gets one more than the
    // number of enabled actions.
    return 1 + std::count_if(m_actions.begin(), std::ranges::find(m_actions, action), isEnabled);
}

Value KTWorkflow::output() const
{
    // The size as index makes the search begin with the last action; disabled ones at the end are
    // skipped.
    const auto action = lastEnabledActionBeforeIndex(m_actions.size());
    return action ? action->output() : Value();
}

Value KTWorkflow::richTextOutput() const
{
    const auto action = lastEnabledActionBeforeIndex(m_actions.size());
    return action ? Value(action->richTextOutput()) : Value();
}

QByteArray KTWorkflow::_proxyOutputData() const
{
    return Archive::encode(output()).value_or(QByteArray());
}

QStringList KTWorkflow::inputTypes() const
{
    // An empty workflow has no first action, and so answers an empty list.
    const auto first = m_actions[0];
    return first ? Value(first->acceptsDictionary())[KTTypeKey::Types].toStringList() : QStringList();
}

QStringList KTWorkflow::outputTypes() const
{
    const auto last = m_actions[m_actions.size() - 1];
    return last ? Value(last->providesDictionary())[KTTypeKey::Types].toStringList() : QStringList();
}

bool KTWorkflow::canRun() const
{
    return !isUpdatingActions() && std::ranges::any_of(m_actions, isEnabled);
}

// Updates nest: canRun stays false until each BeginUpdate has had its EndUpdate. An EndUpdate at
// zero is ignored, so the count does not go negative. The change scope opens before the count
// moves, because canRun depends on it.
void KTWorkflow::changeUpdateCount(UpdateMode mode)
{
    const auto change = changingCanRun();
    if (mode == BeginUpdate)
        ++m_updateCount;
    else if (mode == EndUpdate && m_updateCount > 0)
        --m_updateCount;
}

// Runs the messages as one update, so canRun is false while the actions handle them.
void KTWorkflow::broadcast(const std::function<void()>& messages)
{
    if (m_actions.isEmpty())
        return;
    // An action's hook may close the document.
    const auto self = sharedFrom(this);
    changeUpdateCount(BeginUpdate);
    // An exception that escaped here would skip EndUpdate and leave canRun false from then on.
    logExceptions(messages);
    changeUpdateCount(EndUpdate);
}

void KTWorkflow::opened()
{
    broadcast([this] {
        // Every action gets willOpen before the first gets _opened. The list is fetched anew for
        // the second message, so it follows any change to the chain that the first one caused.
        sendToEach(actions(), &KTAction::willOpen);
        sendToEach(actions(), &KTAction::_opened);
    });
}

void KTWorkflow::activated()
{
    broadcast([this] {
        sendToEach(actions(), &KTAction::willBecomeActive);
        sendToEach(actions(), &KTAction::_activated);
    });
}

void KTWorkflow::updateParameters()
{
    broadcast([this] {
        Actions withViews = actions();
        // Filters a local list; the workflow's own chain keeps its actions whose views are not
        // loaded.
        withViews.removeIf([](const auto& action) { return !action->isViewLoaded(); });
        sendToEach(withViews, &KTAction::_updateParameters);
    });
}

void KTWorkflow::parametersUpdated()
{
    broadcast([this] {
        for (const auto& action : actions())
            action->_parametersUpdated();
    });
}

// Sends outside broadcast, so the update count, and with it canRun, is not touched here.
void KTWorkflow::reset()
{
    sendToEach(actions(), &KTAction::_reset);
}

void KTWorkflow::actionWasModified(const std::shared_ptr<KTAction>& action)
{
    // Actions may report from a running thread. The lambda captures by reference, which relies on
    // run waiting until it has finished.
    MainThread::run([&] {
        setHasUnsavedChanges(true);
        tellController(&KTWorkflowPresenter::actionWasModified, action);
    });
}

void KTWorkflow::actionWasRenamed(const std::shared_ptr<KTAction>& action)
{
    MainThread::run([&] {
        setHasUnsavedChanges(true);
        tellController(&KTWorkflowPresenter::actionWasRenamed, action);
    });
}

// Must be called again when an action's points are replaced, since only the points it has now are
// recorded. Actions that are not bundle actions are not observed, and their parameter changes do
// not count as edits.
void KTWorkflow::registerObservingForAction(const std::shared_ptr<KTAction>& action)
{
    if (!std::dynamic_pointer_cast<KTBundleAction>(action))
        return;
    // Starts from a clean record, so registering twice does not list a point twice, and points
    // recorded earlier stop reporting here.
    unregisterObservingForAction(action);

    // The action and its points report to the workflow themselves, and this decides whether that counts.
    action->_reportParameterChangesToWorkflow();
    // The key is a bare address that keeps nothing alive. The entry has to be erased before the
    // action dies, or a later action at the same address would pass for an observed one.
    std::vector<std::weak_ptr<KTConnectionPoint>>& points = m_observedActions[action.get()];
    for (const auto& point : action->inputConnectionPoints() + action->outputConnectionPoints()) {
        point->setObservingWorkflow(weakFrom(this));
        points.push_back(point);
    }
}

void KTWorkflow::unregisterObservingForAction(const std::shared_ptr<KTAction>& action)
{
    const auto found = m_observedActions.find(action.get());
    if (found == m_observedActions.end())
        return;
    for (const auto& weakPoint : found->second) {
        // A point may have died, or may report to another workflow by now; only a link that still
        // leads here is cut.
        if (const auto point = weakPoint.lock(); point && point->observingWorkflow().get() == this)
            point->setObservingWorkflow({});
    }
    m_observedActions.erase(found);
}

void KTWorkflow::actionParameterDidChange(const std::shared_ptr<KTAction>& action, const QString& key)
{
    // The runner sets that parameter for each run; it is no edit.
    if (m_observedActions.contains(action.get()) && key != KTTemporaryItemsPathParameter)
        setHasUnsavedChanges(true);
}

void KTWorkflow::connectionPointDidChange(const KTConnectionPoint& point)
{
    // A point without an action has nothing to report. A change of connections does not by itself
    // mark the document as changed.
    if (const auto action = point.action())
        tellController(&KTWorkflowPresenter::actionDidChangeConnections, action);
}

QString KTWorkflow::description() const
{
    QString text = formatString("KTWorkflow - \nfileURL:%@\nActions:\n\n", m_fileURL);
    for (const auto& action : m_actions) {
        text += formatString("Action name:%@\n\nInput Connectors:\n%@Output Connectors:\n%@\n", action->name(),
            descriptionLines(action->inputConnectionPoints()), descriptionLines(action->outputConnectionPoints()));
    }
    return text + "\nConnectors:\n\n" + descriptionLines(connectors());
}

// Answers observers by key; "workflowMetaData" is also the first step of the key path that create
// observes. An unknown key gets an empty value.
Value KTWorkflow::valueForKey(const QString& key) const
{
    if (key == u"canRun")
        return canRun();
    if (key == u"hasUnsavedChanges")
        return hasUnsavedChanges();
    if (key == u"editCount")
        return qint64(m_editCount);
    if (key == u"workflowMetaData")
        return m_metaData;
    if (key == u"variables")
        return Array(variables());
    if (key == u"variableNames")
        return Array(variableNames());
    return {};
}

QList<KeyPath> KTWorkflow::keyPathsAffecting(const QString& key) const
{
    // canRun does not read the metadata, but its observers are told of a metadata change as well,
    // just as they are of a change to the chain.
    if (key == u"canRun")
        return { "workflowMetaData.metaData" };
    // Names derive from the variables, so announcing "variables" is enough for observers of both
    // keys.
    if (key == u"variableNames")
        return { "variables" };
    return {};
}

} // namespace kestrune
