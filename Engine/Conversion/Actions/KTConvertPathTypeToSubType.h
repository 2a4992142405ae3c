#pragma once

#include "Engine/Conversion/Actions/KTAutoConversionAction.h"

namespace kestrune {

/// Keeps the paths and file URLs of the files that have a provided type, and gives them as paths.
class KTConvertPathTypeToSubType : public KTAutoConversionAction {
public:
    Value runWithInput(const Value& input, Error* error) override;
};

} // namespace kestrune
