/*
 * Loads a workflow document and runs it in this process, one input after another. Input that
 * arrives during a run is queued; when the run finishes, the next input is taken on a later turn
 * of the main thread, with the document loaded afresh. Once the queue is empty, a delayed quit is
 * scheduled, which a new run cancels. Runner callbacks are relayed to a monitor link while there
 * is one, and its stop request comes back as a notification. `setUp()` must come before any run,
 * since it creates the runner.
 */
#include "Engine/Workflow/Running/KTApplicationStub.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTDocumentFile.h"
#include "Engine/Workflow/Running/KTLauncherLink.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/MainThread.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kestrune {
namespace {

using Launcher = KTWorkflowRunnerDelegate;

constexpr std::chrono::seconds quitDelay { 5 };

// Tests a range of codes, so it depends on their numeric order: a code defined between these two
// would also keep a document from running.
bool preventsRunning(const Error& loadingError)
{
    return loadingError.code() >= KTActionPropertiesError && loadingError.code() <= KTActionNotFoundError;
}

} // namespace

// Separate from construction because `setRunner()` needs a shared pointer to this object, which
// exists only once the constructor has returned.
void KTApplicationStub::setUp()
{
    setRunner(std::make_shared<KTWorkflowRunner>());
    m_observations.push_back(NotificationCenter::observe(
        KTRunStoppedNotification, [this](const Notification& notification) { stopNotification(notification); },
        Delivery::MainThread));
}

void KTApplicationStub::setRunner(std::shared_ptr<KTWorkflowRunner> runner)
{
    m_runner = std::move(runner);
    m_runner->setOwner(sharedFrom(this));
}

bool KTApplicationStub::isApplet() const
{
    return Bundle::mainBundle()->infoValue("KTIsApplet").toBool();
}

bool KTApplicationStub::stayOpen() const
{
    return Bundle::mainBundle()->infoValue("KTStayOpen").toBool();
}

// Loading

bool KTApplicationStub::loadWorkflowAtPath(const QString& path, Error* error)
{
    const auto propertyList = KTDocumentFile::readPropertyList(path, error);
    if (!propertyList)
        return false;

    // Reading can end in three ways besides success: no workflow because the document is newer, no
    // workflow for another reason, or a workflow along with an error. The last is refused as
    // damaged instead of being run in part.
    Error readingError;
    const auto workflow = KTWorkflow::createWithPropertyList(*propertyList, &readingError);
    if (!workflow && readingError.code() == KTNewerDocumentError)
        return fail(error, KTDocumentFile::newerVersionError(path, KTLocalized("Upgrade to a newer version of OS")));
    if (!workflow)
        return fail(error, readingError);
    if (readingError)
        return fail(error, KTDocumentFile::damagedError(path));
    const QList<Error> loadingErrors = workflow->loadingErrors();
    // Only the first error that prevents running is reported. Others do not stop the load and
    // remain with the workflow.
    if (const auto fatal = std::ranges::find_if(loadingErrors, preventsRunning); fatal != loadingErrors.end())
        return fail(error, *fatal);

    // Made absolute because `runWorkflowWithInput()` reads the path back from this URL, and later
    // inputs reload the document from it.
    workflow->setFileURL(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_workflow = workflow;
    return true;
}

bool KTApplicationStub::loadWorkflowWithPropertyList(const Dictionary& propertyList, Error* error)
{
    const auto workflow = KTWorkflow::createWithPropertyList(propertyList, error);
    // Assigned only on success, so a failed load leaves the former workflow in place.
    if (workflow)
        m_workflow = workflow;
    return workflow != nullptr;
}

// Running

bool KTApplicationStub::runWorkflowAtPath(const QString& path, const Value& input, Error* error)
{
    // True here means that the input was accepted, not that it has run. The path is not kept with
    // it: queued input runs with the document of the current run.
    if (m_isBusy || !m_runner->isIdle()) {
        m_inputItems.append(input);
        return true;
    }
    // A workflow that is already loaded is used as it is, and the path is then not read.
    return (m_workflow || loadWorkflowAtPath(path, error)) && runWorkflowWithInput(input, error);
}

bool KTApplicationStub::runWorkflowWithPropertyList(
    const Dictionary& propertyList, const QString& path, const Value& input, Error* error)
{
    if (!loadWorkflowWithPropertyList(propertyList, error))
        return false;
    if (!path.isEmpty())
        m_workflow->setFileURL(QUrl::fromLocalFile(Files::expandTilde(path)));
    return runWorkflowWithInput(input, error);
}

bool KTApplicationStub::runWorkflowWithInput(const Value& input, Error* error)
{
    // A local owner, so that the workflow stays alive and the same while connecting serves events.
    const auto workflow = m_workflow;
    if (!workflow)
        return fail(error, KTDocumentFile::damagedError(m_documentPath));

    // A quit may be pending from the end of the last run and must not strike during this one.
    m_pendingQuit.cancel();
    m_documentPath = workflow->fileURL().toLocalFile();
    // Before connecting, which serves events and so may bring more input.
    m_isBusy = true;
    // The link is kept from run to run, and made anew only after it has been lost.
    if (m_displayInMenuBar && !m_launcher)
        connectToLauncher();

    m_runner->setWorkflow(workflow);
    workflow->setBeingEdited(false);
    workflow->setInput(input);
    // Read before `run()`, to tell a refused run from one that finished within the call, as both
    // leave the runner idle. With 3 before, a 3 afterwards means refused, so the end is handled
    // here. A 4 means that the run took place and `workflowRunnerDidFinish()` has handled it.
    const quint64 lastRun = m_runner->runNumber();
    m_runner->run();
    // A run that is refused never finishes.
    if (m_runner->isIdle() && m_runner->runNumber() == lastRun)
        runDidEnd();
    return true;
}

void KTApplicationStub::launchWithDictionary(const Dictionary& propertyList)
{
    m_displayInMenuBar = false;
    if (!m_workflow) {
        if (!loadWorkflowWithPropertyList(propertyList))
            return;
        // Inside the branch for the first load, so that a second launch does not register the
        // handlers again.
        observeActionNotifications();
    }
    runWorkflowWithInput(passedFiles());
}

void KTApplicationStub::observeActionNotifications()
{
    // The notification's object is an action's UUID. It is looked up in the workflow current at
    // delivery, so notifications for actions of other workflows are ignored.
    const auto handler = [this](const Notification& notification) {
        if (m_workflow && m_workflow->actionForUUID(notification.object.toString()))
            actionNotification(notification);
    };
    for (const char* name : { KTRunStartedNotification, KTRunCompletedNotification, KTValidationErrorNotification })
        m_observations.push_back(NotificationCenter::observe(name, handler, Delivery::MainThread));
}

void KTApplicationStub::stopNotification(const Notification& notification)
{
    // The object is the stub to be stopped, as posted by the stop handler in
    // `connectToLauncher()`. Those meant for another stub are left alone.
    if (notification.object.as<KTApplicationStub>().get() != this)
        return;
    // The runner that last made a relayed callback is the one to stop. Before the first callback,
    // or when that runner has gone, it is the stub's own.
    const auto relayed = m_relayedRunner.lock();
    (relayed ? relayed : m_runner)->stopWithError({});
    actionNotification(notification);
}

// After a run

void KTApplicationStub::workflowRunnerDidFinish(KTRunner&)
{
    runDidEnd();
}

// Reached both from the runner's finish callback and from a refused run, so each way out of a run
// either moves on to the queue or clears the busy flag.
void KTApplicationStub::runDidEnd()
{
    if (isApplicationStubDelegate())
        ownerIsAnApplicationStubDelegateAndWorkflowRunnerDidFinish();
    else
        m_isBusy = false;
}

void KTApplicationStub::ownerIsAnApplicationStubDelegateAndWorkflowRunnerDidFinish()
{
    // Posted, so that the next run starts after the runner has returned from its finish callback
    // and not inside it. If another run has begun by then, the queue is left to that run's end.
    MainThread::post([weakSelf = weakFrom(this)] {
        if (const auto self = weakSelf.lock(); self && self->m_runner->isIdle())
            self->runDelayedInput();
    });
}

void KTApplicationStub::runDelayedInput()
{
    // A run that starts leaves the loop, and its end brings control back here; a failure moves
    // straight on. With inputs A, B and C queued and B failing to load, the first pass starts A,
    // and the next reports B and starts C.
    while (!m_inputItems.isEmpty()) {
        const Value input = m_inputItems.takeFirst();
        // Each input gets the workflow as it was saved, without the values that the last run left in its variables.
        if (!m_documentPath.isEmpty())
            m_workflow = nullptr;
        Error error;
        if ((m_workflow || loadWorkflowAtPath(m_documentPath, &error)) && runWorkflowWithInput(input, &error))
            return;
        delayedRunDidFail(error);
    }
    // Cleared only when the queue is empty. Until then, input that arrives between two runs is
    // queued behind the rest instead of overtaking it.
    m_isBusy = false;
    _forceMeToQuit();
}

void KTApplicationStub::_forceMeToQuit()
{
    // Kept in `m_pendingQuit`, so that input arriving within the five seconds can cancel it by
    // starting a run.
    m_pendingQuit = Clock::current()->callAfter(quitDelay, [this] { terminate(); });
}

void KTApplicationStub::terminate()
{
    QCoreApplication::quit();
}

// The monitor

void KTApplicationStub::connectToLauncher()
{
    // The link is owned by this object and holds both handlers, so a strong pointer in them would
    // form a cycle and keep the two alive.
    const auto weakSelf = weakFrom(this);
    const auto stop = [weakSelf] {
        if (const auto self = weakSelf.lock())
            NotificationCenter::post(KTRunStoppedNotification, self);
    };
    const auto connectionDidDie = [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->m_launcher = nullptr;
    };
    m_launcher = KTLauncherLink::connect({ stop, connectionDidDie });
}

void KTApplicationStub::relay(KTRunner& runner, const std::function<void(KTWorkflowRunnerDelegate&)>& callback)
{
    // Remembered before the callback, and even without a launcher, so that `stopNotification()`
    // can find the runner at work.
    m_relayedRunner = weakFrom(&runner);
    // The local copy keeps the link alive through the callback, during which the connection may
    // die and clear `m_launcher`. An exception from the link is logged and ends the relaying, but
    // not the run.
    if (const auto launcher = m_launcher; launcher && !logExceptions([&] { callback(*launcher); }))
        m_launcher = nullptr;
}

void KTApplicationStub::workflowRunnerWillRun(KTRunner& runner)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerWillRun(runner); });
}

void KTApplicationStub::workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerWillRunAction(runner, action); });
}

void KTApplicationStub::workflowRunnerProgressDidChange(
    KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerProgressDidChange(runner, progress, action); });
}

void KTApplicationStub::workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerDidRunAction(runner, action); });
}

void KTApplicationStub::workflowRunnerDidRun(KTRunner& runner)
{
    // The monitor is told first, then the stub does its own work. A run that is stopped or fails
    // goes the same way and also ends in `runCompleted()`.
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerDidRun(runner); });
    runCompleted();
}

void KTApplicationStub::workflowRunnerDidStop(KTRunner& runner)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerDidStop(runner); });
    runCompleted();
}

void KTApplicationStub::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    relay(runner, [&](Launcher& launcher) { launcher.workflowRunnerDidError(runner, error); });
    runCompleted();
}

} // namespace kestrune
