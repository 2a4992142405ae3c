#include "Engine/Actions/KTBundleAction.h"

#include <atomic>

using namespace kestrune;

/// Runs the actions before it again, on what they gave, until the workflow has been through them "times" times; then
/// hands their last output on.
class RepeatWorkflowAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        // Where the run is, as the runner tells every action: this action's input, the item of a list at hand.
        const auto runner = this->runner();
        logMessageWithLevel(KTLogLevelInfo, "Round %@ of %@, on %@", m_round + 1, parameters()["times"].toInteger(),
            runner->currentData());
        if (++m_round < parameters()["times"].toInteger())
            runner->loopWorkflowFromAction(sharedFrom(this), input);
        return input;
    }

    /// A new run starts counting again. A restart of the workflow resets only the actions before this one.
    void reset() override { m_round = 0; }

private:
    std::atomic<qint64> m_round = 0;
};
KT_REGISTER_ACTION(RepeatWorkflowAction, KTBundleAction)
