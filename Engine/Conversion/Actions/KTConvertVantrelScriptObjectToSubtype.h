#pragma once

#include "Engine/Conversion/Actions/KTAutoConversionAction.h"

namespace kestrune {

/// Narrows script values to texts, aliases or data, and an application's items to those of one kind. Where that needs
/// the application, it runs a script and waits for the answer.
class KTConvertVantrelScriptObjectToSubtype : public KTAutoConversionAction {
public:
    Value runWithInput(const Value& input, Error* error) override;
};

} // namespace kestrune
