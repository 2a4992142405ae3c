#pragma once

#include "Platform/Objects/Subscription.h"

#include <QList>

#include <functional>
#include <memory>

namespace kestrune {

class KTAction;

/// Where the action registry gets the conversion actions that are built into the library. The conversions lie above
/// the actions, so they put their own source in place when the library loads; without one there are none. Safe on
/// any thread.
namespace KTBuiltInConversionSource {

using Source = std::function<QList<std::shared_ptr<KTAction>>()>;

/// New instances, in the order in which a search prefers them.
QList<std::shared_ptr<KTAction>> actions();
/// The earlier source comes back when the subscription ends.
Subscription replace(Source source);

} // namespace KTBuiltInConversionSource

} // namespace kestrune
