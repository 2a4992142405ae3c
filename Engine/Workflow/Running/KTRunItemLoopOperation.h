#pragma once

#include "Engine/Workflow/Running/KTItemLoop.h"
#include "Engine/Workflow/Running/KTRunActionOperation.h"

namespace kestrune {

/// Runs the remaining turns of an item loop one after the other on the operation's thread, with no return to the main
/// thread between them: for a loop whose actions all finish when their entry points return and hand their outputs on
/// unchanged, and whose receivers are not told of each turn. It ends after the last turn, after an error or a stop,
/// or at the end of a turn once the run is paused; the main thread then takes what the turns gave.
class KTRunItemLoopOperation : public KTRunActionOperation {
public:
    struct Turns {
        /// Of the last turn that all actions finished; one below the first when none did.
        qsizetype lastIndex = -1;
        /// For each action, what it gave in each finished turn, as the loop collects it.
        QHash<const KTAction*, QList<Value>> outputs;
        Error error;
        /// The one whose error ended the turns.
        std::shared_ptr<KTAction> failedAction;
    };

    const std::shared_ptr<KTItemLoop>& loop() const { return m_loop; }
    /// With what the runner holds as its current data as the turns start: the whole list when they start the loop.
    void setLoop(std::shared_ptr<KTItemLoop> loop, Value currentData)
    {
        m_loop = std::move(loop);
        m_currentInput = std::move(currentData);
    }
    /// Told of each action's start, and of its report with the error that it gave.
    using Notify = std::function<void(const std::shared_ptr<KTAction>&, const std::optional<Error>&)>;
    /// Called by the runner on the operation's thread; `shouldPause` is asked before each turn but the first.
    void runTurns(const std::function<bool()>& shouldPause, const Notify& notify);
    Turns takeTurns();
    /// What the action that is working was given, for its runner's `currentData`.
    Value currentInput() const;
    /// What the action that is working was given itself.
    Value actionInput() const;

    void cancel() override;
    void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary) override;

private:
    bool runOne(const std::shared_ptr<KTAction>& action, const Value& input, const Notify& notify);

    std::shared_ptr<KTItemLoop> m_loop;
    mutable std::mutex m_mutex;
    std::shared_ptr<KTAction> m_currentAction;
    Value m_currentInput;
    Value m_actionInput;
    std::optional<Error> m_actionReport;
    Turns m_turns;
    bool m_hasRunOne = false;
};

} // namespace kestrune
