#pragma once

#include "Engine/Conversion/Actions/KTAutoConversionAction.h"

namespace kestrune {

/// Keeps the aliases of movies, of images or of PDF files. Where images are wanted, a PDF file counts as one.
class KTConvertAliasToSubType : public KTAutoConversionAction {
public:
    Value runWithInput(const Value& input, Error* error) override;
};

} // namespace kestrune
