#pragma once

#include "Engine/Variables/KTVariable.h"
#include "Platform/System/Image.h"

namespace kestrune {

/// Registered variables that the library shows together: those of one category, or of one application.
struct KTVariableGrouping {
    /// Localised.
    QString name;
    /// A category's unlocalised name; empty for an application.
    QString type;
    Image smallIcon;
    Image largeIcon;
    KTVariableList variables;
};

} // namespace kestrune
