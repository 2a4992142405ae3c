#include "Engine/Actions/KTBundleAction.h"

using namespace kestrune;

/// Sorts the lines it is given. Info.plist names this class, and declares its types and its parameters.
class SortLinesAction : public KTBundleAction {
public:
    /// Called on a thread of its own. To fail, hand out an error with `reportError` and answer nil.
    Value runWithInput(const Value& input, Error*) override
    {
        QStringList lines = input.toStringList();
        lines.sort(parameters()["ignoreCase"].toBool() ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return Array(lines);
    }
};
KT_REGISTER_ACTION(SortLinesAction, KTBundleAction)
