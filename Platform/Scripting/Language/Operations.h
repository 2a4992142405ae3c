#pragma once

#include "Platform/Scripting/Language/Syntax.h"

// What the language does with values. A value that will not do throws a `ScriptFailure`.

namespace kestrune::script {

/// Any operator but `and` and `or`, which may leave an operand unevaluated.
Descriptor apply(Operator operation, const Descriptor& left, const Descriptor& right);

/// `as`. Beyond what a descriptor coerces to, a list becomes the text of its items.
Descriptor coerce(const Descriptor& value, FourCharCode type);
bool toBoolean(const Descriptor& value);
qint64 toInteger(const Descriptor& value);
QString toText(const Descriptor& value);

/// The date at which the user's clocks show that day and time of day; the time may be any number of seconds.
Descriptor dateOnTheClock(QDate day, qint64 seconds);

/// The source form, cut short enough for a message.
QString brief(const Descriptor& value);

} // namespace kestrune::script
