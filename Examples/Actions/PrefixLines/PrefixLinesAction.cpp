#include "Engine/Actions/KTBundleAction.h"

using namespace kestrune;

/// Puts a text before each line it is given, and leaves out empty lines if asked to. Its view is built in code, in
/// PrefixLinesView.cpp.
class PrefixLinesAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        const QString prefix = parameters()["prefix"].toString();
        const bool skipsEmptyLines = parameters()["skipEmptyLines"].toBool();
        Array lines;
        for (const QString& line : input.toStringList()) {
            if (!line.isEmpty() || !skipsEmptyLines)
                lines.append(prefix + line);
        }
        return lines;
    }
};
KT_REGISTER_ACTION(PrefixLinesAction, KTBundleAction)
