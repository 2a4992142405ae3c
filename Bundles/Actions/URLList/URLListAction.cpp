#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"

namespace kestrune {

/// Adds the addresses that its parameter "URLlist" lists to its input.
class URLListAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        Array output(input.toList());
        for (const Value& entry : parameters()["URLlist"].toList()) {
            const Array columns = entry.toArray();
            const QString address = evaluateParameterValue(columns[Address]).toString().trimmed();
            if (!columns[IsEnabled].toBool() || address.isEmpty())
                continue;
            if (const auto url = bestGuessAtURL(address))
                output.append(*url);
            else
                logMessageWithLevel(KTLogLevelWarn, "%@", KTLocalized("\\U201C%@\\U201D is not a URL.", address));
        }
        return output;
    }

private:
    /// The elements of one entry.
    enum Column { IsEnabled, Title, Address };
};
KT_REGISTER_ACTION(URLListAction, KTBundleAction)

} // namespace kestrune
