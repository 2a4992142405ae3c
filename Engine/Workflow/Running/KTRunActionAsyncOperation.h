#pragma once

#include "Engine/Workflow/Running/KTRunActionOperation.h"

namespace kestrune {

/// The operation for an action that goes on working after its entry point has returned. It stays executing until the
/// action reports, from whichever thread.
class KTRunActionAsyncOperation : public KTRunActionOperation {
public:
    bool isConcurrent() const override { return true; }
    using Operation::finish;

    /// Gives up on an action that has not reported within `patience`, which could otherwise never run again.
    void whenWoundDown(std::function<void()> handler) override;
    void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary) override;

private:
    Subscription m_deadline;
};

} // namespace kestrune
