#pragma once

#include "Platform/Objects/Value.h"

// How input is fitted to an action. The two conversions are for the first action of a run, and answer nothing when the
// input can be had in none of the types that it accepts.

namespace kestrune {

class KTAction;

/// Whether the action accepts input and does not ignore it.
bool KTTakesInput(const KTAction& action);

/// The input as a list or as a single item, whichever the action takes.
Value KTFitToContainer(const Value& input, const KTAction& action);

/// Leaves input that suits any accepted type as it is. The header's type is empty when the input's must be guessed.
std::optional<Value> KTConvertWorkflowInput(const Value& input, const QString& headerType, const KTAction& action);

/// For a run that a loop action starts over: the first accepted type that can be reached wins.
std::optional<Value> KTConvertLoopInput(const Value& input, const KTAction& action);

} // namespace kestrune
