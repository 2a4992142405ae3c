#pragma once

#include "Engine/Actions/KTAction.h"

namespace kestrune {

/// The base of the step-downs, which narrow data from a type to one of its subtypes. A step-down keeps what is of the
/// subtype, converts what it can and drops the rest; it never reports an error.
///
/// The search makes one where a route needs it, and the conversion that holds it keeps it alive.
class KTAutoConversionAction : public KTAction {
public:
    /// A new action, of the class that can narrow the parent type. Null when there is no such class.
    static std::shared_ptr<KTAutoConversionAction> stepDownConversionActionFromType(
        const QString& parentType, const QString& childType);

    QString name() const override;
};

} // namespace kestrune
