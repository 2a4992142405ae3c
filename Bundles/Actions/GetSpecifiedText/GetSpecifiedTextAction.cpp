#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

/// Adds the text of its parameter "enteredText" to its input, as one item.
class GetSpecifiedTextAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        Array output(input.toList());
        // A token field keeps its text in pieces.
        if (const QString text = parameters()["enteredText"].toStringList().join(QString()); !text.isEmpty())
            output.append(text);
        return output;
    }
};
KT_REGISTER_ACTION(GetSpecifiedTextAction, KTBundleAction)

} // namespace kestrune
