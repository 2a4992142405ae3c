#pragma once

#include "Platform/Objects/Format.h"
#include "Tests/Scripting/ScriptTesting.h"

// For trying the script templates of an application's definition as the find and filter actions fill them in.

namespace kestrune {

/// What a script action's run handler receives: {input, parameters}.
inline Descriptor runArguments(const Descriptor& input)
{
    return Descriptor::list({ input, Descriptor() });
}

inline std::optional<Descriptor> runResult(const QString& source, const Descriptor& argument = runArguments({}))
{
    Error error;
    const auto result = Script(source).executeEvent(Descriptor::runEvent(argument), &error);
    EXPECT_FALSE(error) << error.description().toStdString() << "\n" << source.toStdString();
    return error ? std::nullopt : result;
}

/// The source form of the property of each of the objects, or of the error.
inline QString propertyOf(const QString& application, const QString& property, const std::optional<Descriptor>& objects)
{
    if (!objects)
        return "nothing";
    const QString source = "on run {input, parameters}\n\ttell application \"%1\" to return %2 of input\nend run";
    return outcomeOf(source.arg(application, property), runArguments(*objects));
}

/// The filter's loop over its input for a class, with the tests that follow the test of the class.
inline QString plainLoop(const QString& className, const QString& tests)
{
    return formatString("repeat with i from 1 to count of input\n"
                        "\t\t\tset currentItem to item i of input\n"
                        "\t\t\ttry\n"
                        "\t\t\t\tif ((class of currentItem) as string) contains \"%@\"%@ then\n"
                        "\t\t\t\t\tcopy currentItem to end of foundItems\n"
                        "\t\t\t\tend if\n"
                        "\t\t\tend try\n"
                        "\t\tend repeat",
        className, tests);
}

/// The filter's loop for a criterion on the mailbox of a message. The tests speak of `theAccount`, which the branch for
/// a mailbox that is in no account leaves out.
inline QString mailboxLoop(const QString& mailbox, const QString& className, const QString& tests)
{
    return formatString("repeat with i from 1 to count of input\n"
                        "\t\t\t\tset currentItem to item i of input\n"
                        "\t\t\t\ttry\n"
                        "\t\t\t\t\tif (count of (every account of (the mailbox of currentItem))) is 0 then \n"
                        "\t\t\t\t\t\tif name of every mailbox contains \"%@\" then\n"
                        "\t\t\t\t\t\t\tif ((class of currentItem) as string) contains \"%@\"%@ then\n"
                        "\t\t\t\t\t\t\t\tcopy currentItem to end of foundItems\n"
                        "\t\t\t\t\t\t\tend if\n"
                        "\t\t\t\t\t\tend if\n"
                        "\t\t\t\t\telse\n"
                        "\t\t\t\t\t\tset theAccount to the account of (the mailbox of the currentItem)\n"
                        "\t\t\t\t\t\tif name of every mailbox of theAccount contains \"%@\" then\n"
                        "\t\t\t\t\t\t\tif ((class of currentItem) as string) contains \"%@\"%@ then\n"
                        "\t\t\t\t\t\t\t\tcopy currentItem to end of foundItems\n"
                        "\t\t\t\t\t\t\tend if\n"
                        "\t\t\t\t\t\tend if\n"
                        "\t\t\t\t\tend if\n"
                        "\t\t\t\tend try\n"
                        "\t\t\tend repeat",
        mailbox, className, QString(tests).remove(" of theAccount"), mailbox, className, tests);
}

} // namespace kestrune
