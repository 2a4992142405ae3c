#pragma once

#include <functional>

namespace kestrune {

/// Gives each test of this program a fresh sandbox, with a home and temporary folder of its own, whether ctest runs
/// the test alone or the program runs all its tests in one process; and before each test, once its sandbox is made,
/// has the process-wide registries, caches and user defaults forget what earlier tests left in them. Called by `main`
/// once GoogleTest is initialised.
void runEachTestInAFreshSandbox();

/// Adds to what is forgotten before each test (the views' test programs add the views library's own).
void forgetBeforeEachTest(std::function<void()> reset);

/// Whether no other test ran in this process before the one that runs. Where it did, the test runs again in a program
/// of its own, whose failures become this test's, and this answers false, upon which the test returns. For a test of
/// what no reset can undo, such as the libraries that a process has loaded.
[[nodiscard]] bool runsInAFreshProcess();

} // namespace kestrune
