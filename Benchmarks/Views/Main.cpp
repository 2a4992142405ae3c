/*
 * Runs the view benchmarks inside a Sandbox and without a display; Qt's environment variables must
 * be set before QApplication is constructed.
 */
#include "Benchmarks/Ratio.h"
#include "Tests/Support/Sandbox.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const kestrune::Sandbox sandbox;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the editor draws.
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    const QApplication application(argc, argv);
    return kestrune::runBenchmarks(argc, argv);
}
