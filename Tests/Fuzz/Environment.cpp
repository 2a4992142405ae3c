#include "Tests/Support/Sandbox.h"

#include <QCoreApplication>

// A reader may log, look up texts or make timers, so each input meets the application that the program would have.
// The sandbox keeps whatever it writes away from the user's own files.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static const kestrune::Sandbox sandbox;
    static QCoreApplication* const application = new QCoreApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}
