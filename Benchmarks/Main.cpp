#include "Benchmarks/Ratio.h"
#include "Tests/Support/Sandbox.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const kestrune::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    return kestrune::runBenchmarks(argc, argv);
}
