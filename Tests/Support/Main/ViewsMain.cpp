#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Sandbox.h"

#include "Engine/Library/Views/KTLibraryPanel.h"
#include "Engine/Library/Views/KTMediaPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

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
        // Qt takes the keys of the last key event for those held, so the keys of one test's last click would be held
        // in the next.
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Shift, Qt::NoModifier);
        kestrune::KTMediaPanel::resetSharedForTesting();
        kestrune::KTLibraryPanel::resetSharedForTesting();
    });
    return RUN_ALL_TESTS();
}
