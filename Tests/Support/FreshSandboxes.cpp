/*
 * Hooks a listener into GoogleTest that replaces the sandbox at the start of each test and then
 * runs a list of resets, which forgetBeforeEachTest can lengthen. The listener also counts the
 * tests started, and runsInAFreshProcess uses that count to decide whether the test may go on here
 * or must run in a child program.
 */
#include "Tests/Support/FreshSandboxes.h"

#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeAppRegistry.h"
#include "Engine/Core/KTDelayedUpdateManager.h"
#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Library/KTLibrary.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Engine/Workflow/KTSharedDocumentsRegistry.h"
#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Support/Sandbox.h"

#include "Tests/Support/Testing.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kestrune {
namespace {

/// What the engine keeps for the life of a process, from the files of the home and of the applications of the time.
std::vector<std::function<void()>>& resets()
{
    // Allocated and never deleted, so the list outlives the destruction of static objects at exit.
    // The resets run from front to back, those added later last.
    static auto& resets = *new std::vector<std::function<void()>> {
        UserDefaults::forgetAllForTesting,
        TypeIdentifiers::forgetDeclarationsForTesting,
        ApplicationModule::forgetAllForTesting,
        KTTypeRegistry::resetSharedForTesting,
        KTDelayedUpdateManager::resetSharedForTesting,
        KTImageRegistry::resetSharedForTesting,
        KTApplicationRegistry::resetSharedForTesting,
        KTActionRegistry::resetSharedForTesting,
        KTActionLoader::resetSharedForTesting,
        KTGenericActionLoader::resetSharedForTesting,
        KTConverter::resetSharedForTesting,
        KTScriptingBridgeAppRegistry::resetSharedForTesting,
        KTSharedDocumentsRegistry::resetSharedForTesting,
        KTVariablesRegistry::resetSharedForTesting,
        KTLibrary::resetSharedForTesting,
    };
    return resets;
}

int& testsStarted()
{
    static int started = 0;
    return started;
}

/// The sandbox of the test that runs: made before its fixture, and removed when the next test starts or the program
/// ends.
class FreshSandboxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        // Counted before the test's body runs, so the first test of a process sees 1.
        ++testsStarted();
        m_current.reset();
        m_current.emplace();
        // The environment already points at the new sandbox here, so a reset that reads it finds
        // the new folders.
        for (const auto& reset : resets())
            reset();
    }

    // Removes the last sandbox while the program still runs, not when GoogleTest deletes its
    // listeners.
    void OnTestProgramEnd(const testing::UnitTest&) override { m_current.reset(); }

    std::optional<Sandbox> m_current;
};

} // namespace

void forgetBeforeEachTest(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

bool runsInAFreshProcess()
{
    // The child's filter leaves it a single test, so the child takes this branch and starts no
    // further program.
    if (testsStarted() == 1)
        return true;
    // There is a current test only while one runs, so this must be called from within a test.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString("%1.%2").arg(test->test_suite_name(), test->name());
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start("/proc/self/exe", { "--gtest_filter=" + name, "--gtest_color=no" });
    // Three times the patience, 90 seconds by default, since the child has to start up and run the
    // whole test. A child still running after that is killed when the QProcess is destroyed.
    if (!program.waitForFinished(3 * patienceInMilliseconds()))
        ADD_FAILURE() << name.toStdString() << " did not end in a program of its own";
    else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        ADD_FAILURE() << name.toStdString() << " failed in a program of its own:\n" << program.readAll().toStdString();
    return false;
}

void runEachTestInAFreshSandbox()
{
    // GoogleTest takes ownership of the listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSandboxes);
}

} // namespace kestrune
