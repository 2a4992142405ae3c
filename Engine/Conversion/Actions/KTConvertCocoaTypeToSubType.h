#pragma once

#include "Engine/Conversion/Actions/KTAutoConversionAction.h"

namespace kestrune {

/// Keeps the objects of the class that a provided type names after "com.vantrel.cocoa.". No search
/// chooses it.
class KTConvertCocoaTypeToSubType : public KTAutoConversionAction {
public:
    Value runWithInput(const Value& input, Error* error) override;
};

} // namespace kestrune
