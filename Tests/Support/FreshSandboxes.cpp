#include "Tests/Support/FreshSandboxes.h"

#include "Tests/Support/Sandbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kestrune {
namespace {

std::vector<std::function<void()>>& resets()
{
    static auto& resets = *new std::vector<std::function<void()>>;
    return resets;
}

/// The sandbox of the test that runs: made before its fixture, and removed when the next test starts or the program
/// ends.
class FreshSandboxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        m_current.reset();
        m_current.emplace();
        for (const auto& reset : resets())
            reset();
    }

    void OnTestProgramEnd(const testing::UnitTest&) override { m_current.reset(); }

    std::optional<Sandbox> m_current;
};

} // namespace

void forgetBeforeEachTest(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

void runEachTestInAFreshSandbox()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSandboxes);
}

} // namespace kestrune
