#include "Engine/Actions/KTBundleAction.h"

using namespace kestrune;

/// Takes single items, and tells where the loop over them is, as its runner says: each item followed by its position
/// from 0, the number of items, the number of items of the list, and the number of items in the data that the runner
/// handed this action, the whole list when the loop starts.
class LoopReaderAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        const auto runner = this->runner();
        return formatString("%@ %@/%@/%@/%@", input.toString(), runner->loopIndex(), runner->numberOfTimesToLoop(),
            runner->loopData().toList().size(), runner->currentData().toList().size());
    }
};
KT_REGISTER_ACTION(LoopReaderAction, KTBundleAction)
