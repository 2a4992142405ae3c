#pragma once

#include "Platform/Scripting/Script.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// The source form of a script's result, "nothing", or "error" and the number.
inline QString outcomeOf(const QString& source, const Descriptor& argument = Descriptor::list())
{
    Error error;
    const auto result = Script(source).executeEvent(Descriptor::runEvent(argument), &error);
    if (error)
        return QString("error %1").arg(error.code());
    return result ? result->sourceForm() : "nothing";
}

struct ScriptCase {
    const char* source;
    const char* outcome;
};

/// Each source takes the place of "%1" in the frame.
inline void expectOutcomes(std::initializer_list<ScriptCase> cases, const QString& frame = "%1")
{
    for (const ScriptCase& one : cases)
        EXPECT_EQ(outcomeOf(frame.arg(one.source)), QString(one.outcome)) << one.source;
}

} // namespace kestrune
