/*
 * Makes a sandbox before GoogleTest and Qt start, so that both find its environment, then runs the
 * tests.
 */
#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Sandbox.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

int main(int argc, char* argv[])
{
    const kestrune::Sandbox sandbox;
    testing::InitGoogleMock(&argc, argv);
    kestrune::runEachTestInAFreshSandbox();
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
