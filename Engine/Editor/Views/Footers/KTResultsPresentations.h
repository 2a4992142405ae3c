#pragma once

namespace kestrune {

class KTAction;

/// In the order of the results pane's buttons.
enum class KTResultsPresentation { Icons, List, Text };

/// The first presentation that suits the action's output. Those after it suit it too.
KTResultsPresentation KTRichestPresentationForOutput(const KTAction& action);

} // namespace kestrune
