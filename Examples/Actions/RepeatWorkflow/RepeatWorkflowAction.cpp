#include "Engine/Actions/KTBundleAction.h"

#include <atomic>

using namespace kestrune;

/// Runs the actions before it again, on what they gave, until the workflow has been through them "times" times; then
/// hands their last output on.
class RepeatWorkflowAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        if (++m_round < parameters()["times"].toInteger())
            runner()->loopWorkflowFromAction(sharedFrom(this), input);
        return input;
    }

    /// A new run starts counting again. A restart of the workflow resets only the actions before this one.
    void reset() override { m_round = 0; }

private:
    std::atomic<qint64> m_round = 0;
};
KT_REGISTER_ACTION(RepeatWorkflowAction, KTBundleAction)
