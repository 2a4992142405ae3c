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

} // namespace kestrune
