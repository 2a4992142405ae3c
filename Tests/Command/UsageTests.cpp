/*
 * Starts kestrune as a child process and checks its exit code, its two output streams and the
 * libraries it links.
 */
#include "Platform/System/Locations.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

TEST(Command, HelpIsAnAnswerAndAnUnknownVerbIsAMistake)
{
    EXPECT_TRUE(runKestrune({ "--version" }).output.startsWith("kestrune 1."));

    const ProgramResult help = runKestrune({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith("usage:"));

    const ProgramResult mistake = runKestrune({ "frobnicate" });
    EXPECT_EQ(mistake.exitCode, 2);
    EXPECT_EQ(mistake.output, "");
    EXPECT_TRUE(mistake.errors.contains("frobnicate"));
}

TEST(Command, LoadsNoQtModuleButCore)
{
    const ProgramResult libraries = runProgram("ldd", { Locations::path(Folder::Programs, "kestrune") });
    // An empty listing would pass the loop below, so this line shows first that ldd had something
    // to say.
    EXPECT_TRUE(libraries.output.contains("libKestrune.so"));
    // A line naming libQt6Gui.so gives true and false, and fails.
    for (const QByteArray& line : libraries.output.split('\n'))
        EXPECT_EQ(line.contains("libQt6"), line.contains("libQt6Core.so")) << line.toStdString();
}

} // namespace
} // namespace kestrune
