#pragma once

#include "Platform/Objects/Subscription.h"

#include <functional>
#include <memory>

namespace kestrune {

class KTPersonalityChooserItem;
class KTWorkflowPersonality;

/// Where a kind of workflow gets its item for the chooser of kinds. The library, above the workflows, puts its own
/// source in place when the library loads; without one a kind has no item. Main thread only.
namespace KTPersonalityChooserItemSource {

using Source = std::function<std::shared_ptr<KTPersonalityChooserItem>(KTWorkflowPersonality& personality)>;

/// A new item for the kind.
std::shared_ptr<KTPersonalityChooserItem> itemFor(KTWorkflowPersonality& personality);
/// The earlier source comes back when the subscription ends.
Subscription replace(Source source);

} // namespace KTPersonalityChooserItemSource

} // namespace kestrune
