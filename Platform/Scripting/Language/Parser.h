#pragma once

#include "Platform/Scripting/Language/Syntax.h"

namespace kestrune::script {

/// Reads the dictionaries of the applications that the source tells, but loads no code. Throws a `ScriptFailure`.
Program parse(const QString& source);

} // namespace kestrune::script
