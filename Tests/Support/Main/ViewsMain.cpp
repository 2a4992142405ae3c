#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Sandbox.h"

#include "Engine/Library/Views/KTLibraryPanel.h"
#include "Engine/Library/Views/KTMediaPanel.h"

#include <QApplication>
#include <QClipboard>

#include <gmock/gmock.h>

int main(int argc, char* argv[])
{
    const kestrune::Sandbox sandbox;
    testing::InitGoogleMock(&argc, argv);
    kestrune::runEachTestInAFreshSandbox();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    kestrune::forgetBeforeEachTest([] {
        QGuiApplication::clipboard()->clear();
        kestrune::KTMediaPanel::resetSharedForTesting();
        kestrune::KTLibraryPanel::resetSharedForTesting();
    });
    return RUN_ALL_TESTS();
}
