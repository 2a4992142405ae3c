#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Sandbox.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char* argv[])
{
    const kestrune::Sandbox sandbox;
    testing::InitGoogleMock(&argc, argv);
    kestrune::runEachTestInAFreshSandbox();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
