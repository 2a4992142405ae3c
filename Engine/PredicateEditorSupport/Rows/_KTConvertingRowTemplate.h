#pragma once

#include "Platform/Predicates/Predicate.h"

namespace kestrune {

/// A row template whose predicates cannot be evaluated as they are stored.
class _KTConvertingRowTemplate {
public:
    /// A predicate that the row does not claim is a programming error.
    virtual std::optional<Predicate> convertToEvaluationPredicateFromUIPredicate(const Predicate& predicate) const = 0;

protected:
    ~_KTConvertingRowTemplate() = default;
};

} // namespace kestrune
