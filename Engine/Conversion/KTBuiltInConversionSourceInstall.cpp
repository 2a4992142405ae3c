#include "Engine/Actions/Registry/KTBuiltInConversionSource.h"
#include "Engine/Conversion/KTBuiltInConversions.h"

namespace kestrune {
namespace {

// The action registry, below the conversions, lists these through its source.
const bool isInstalled = (KTBuiltInConversionSource::replace(KTBuiltInConversionActions).detach(), true);

} // namespace
} // namespace kestrune
