/*
 * Gives action tests a runner, a factory and a set of empty type declarations. The runner attaches
 * itself to an action, runs it and appends its stops, messages and reports to lists that a test
 * can read afterwards.
 */
#pragma once

#include "Engine/Core/KTErrors.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// Runs actions on the calling thread, and keeps what they tell it.
class RecordingRunner : public KTActionRunner, public std::enable_shared_from_this<RecordingRunner> {
public:
    void run(const std::shared_ptr<KTAction>& action, const Value& input = {})
    {
        // weak_from_this() is empty unless a shared_ptr owns the runner, so make the runner with
        // std::make_shared or the action gets none.
        action->setRunner(weak_from_this());
        action->runWithInputLoopParent(input);
    }

    std::shared_ptr<KTWorkflow> workflow() const override { return nullptr; }
    void stopWithError(const Error& error) override { stops.append(error); }
    void logMessage(const QString& message, KTLogLevel, const std::shared_ptr<KTAction>&) override
    {
        log.append(message);
    }

    void actionDidRun(const std::shared_ptr<KTAction>&, const std::optional<Dictionary>& errorDictionary) override
    {
        reports.append(Value(errorDictionary));
    }

    /// Nil for each success.
    QList<Value> reports;
    QList<Error> stops;
    QStringList log;
};

template <class T> std::shared_ptr<T> makeAction(const TestActionInfo& info = {})
{
    auto action = std::make_shared<T>();
    setUpTestAction(*action, info);
    return action;
}

inline const TestActionInfo passThrough { .accepts = {}, .provides = {} };

} // namespace kestrune
