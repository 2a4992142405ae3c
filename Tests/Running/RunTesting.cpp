/*
 * Turns the callbacks of a workflow run into lines of text that tests can compare as a list.
 * Callbacks pass through note, which stores a line and then calls the test's reaction; takeThrough
 * waits for a line and empties the list. TestRun ties a workflow, its runner and a recorder
 * together, and the remaining functions build and write documents.
 */
#include "Tests/Running/RunTesting.h"

#include "Engine/Core/KTStringExtensions.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

void RunRecorder::note(const QString& event, const std::shared_ptr<KTAction>& action)
{
    EXPECT_TRUE(MainThread::isCurrent()) << qPrintable(event);
    const QString line = action ? event + ' ' + action->name() : event;
    // Stored before the reaction runs, so that whatever the reaction sets off, such as a stop, is
    // listed after it.
    events.append(line);
    if (reaction)
        reaction(line);
}

QStringList RunRecorder::takeThrough(const QString& event)
{
    // The whole line must match: waiting for "did" would not find "did A".
    EXPECT_TRUE(waitUntil([&] { return events.contains(event); })) << qPrintable(events.join(", "));
    return std::exchange(events, {});
}

void RunRecorder::workflowRunnerDidError(KTRunner&, const Error& reported)
{
    // Stays set after takeThrough and after a later run that succeeds, until a test clears it.
    error = reported;
    note("didError");
}

void RunRecorder::workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    note("didResume", action);
}

void RunRecorder::workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    note("will", action);
}

void RunRecorder::workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    note("did", action);
}

void RunRecorder::workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>&)
{
    note("progress " + QString::number(progress));
}

void RunRecorder::workflowRunnerDidLogMessage(
    KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>&)
{
    // The message goes in last, so percent signs in it are not taken for place markers: level 1
    // with "50%" gives "log 1 50%".
    note(QString("log %1 %2").arg(level).arg(message));
}

void RunRecorder::workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&)
{
    note("willConvert");
}

void RunRecorder::workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&)
{
    note("didConvert");
}

TestRun::TestRun(const KTActionList& actions, const Value& input)
{
    workflow->addActions(actions);
    workflow->setInput(input);
    runner->setWorkflow(workflow);
    runner->setDelegate(recorder);
}

QStringList TestRun::runToEnd() const
{
    runner->run();
    return recorder->takeThrough("didFinish");
}

Dictionary actionEntry(const QString& identifier, const Dictionary& parameters)
{
    // A new UUID for each call lets one document hold the same action twice.
    const Dictionary action { { "BundleIdentifier", identifier }, { "ActionParameters", parameters },
        { "KTActionVersion", "1.0" }, { "UUID", createUUID() } };
    return Dictionary { { "action", action } };
}

Dictionary shellEntry(const QString& source)
{
    return actionEntry("com.vantrel.RunShellScript", Dictionary { { "shell", "/bin/sh" }, { "source", source } });
}

QString writeDocument(const QString& name, const Array& actionEntries, const Array& variables)
{
    QString path = scratchPath(name);
    writePropertyList(path + "/Contents/document.wflow",
        Dictionary { { "KTDocumentVersion", "2" }, { "actions", actionEntries }, { "variables", variables } });
    return path;
}

} // namespace kestrune
