#include "Engine/Actions/KTBundleAction.h"

#include <QDir>

namespace kestrune {

/// Merely loading it leaves a folder in the user's home.
class MarkerAction : public KTBundleAction { };
KT_REGISTER_ACTION(MarkerAction, KTBundleAction)

[[maybe_unused]] static const bool didLeaveMarker = QDir::home().mkdir("marker");

} // namespace kestrune
