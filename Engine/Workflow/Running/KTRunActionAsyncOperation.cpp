/*
 * Ends the operation when its action reports or, once someone waits for it to wind down, when
 * `patience` has run out.
 */
#include "Engine/Workflow/Running/KTRunActionAsyncOperation.h"

#include "Engine/Actions/KTAction.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"

namespace kestrune {

void KTRunActionAsyncOperation::whenWoundDown(std::function<void()> handler)
{
    KTRunActionOperation::whenWoundDown(std::move(handler));
    // A later call adds its handler but does not extend the deadline.
    if (m_deadline)
        return;
    m_deadline = Clock::current()->callAfter(patience, [weakSelf = weakFrom(this)] {
        if (const auto self = weakSelf.lock(); self && !self->isFinished()) {
            Log::message("The action %@ did not finish after it was stopped", self->action()->name());
            self->finish();
        }
    });
}

void KTRunActionAsyncOperation::didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary)
{
    // The runner gets the report first, because finishing sets off `didFinish`, which tells it
    // that the operation is over.
    KTRunActionOperation::didFinishRunningWithErrorDictionary(errorDictionary);
    finish();
}

} // namespace kestrune
