// Runs workflows that are stopped, paused and stepped at random moments; kills processes while they save; and starts
// processes at once that share settings. Each part prints its figures and the seed that replays it.
//
// usage: KestruneStress runs|kills|settings [--seed N] [--count N] [--second N] [--watchdog SECONDS]
//        (the children that the parts start are "writer" and "setter")

#include "Platform/System/ChildProcess.h"
#include "Platform/System/Log.h"
#include "Tests/Stress/StressTesting.h"
#include "Tests/Support/Sandbox.h"

#include <QCoreApplication>

#include <iostream>
#include <sys/prctl.h>

using namespace kestrune;

namespace {

struct Part {
    const char* name = nullptr;
    int (*run)(const Stress::Options&) = nullptr;
    Stress::Options defaults;
};

const Part parts[] = {
    { "runs", Stress::runRuns, { .count = 10'000, .second = 500 } },
    { "kills", Stress::runKills, { .count = 500 } },
    { "settings", Stress::runSettings, { .count = 20, .second = 12 } },
};

int usage()
{
    std::cerr << "usage: KestruneStress runs|kills|settings [--seed N] [--count N] [--second N] [--watchdog S]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The children work in the sandbox of the part that started them.
    if (command == "writer" || command == "setter") {
        const QCoreApplication application(argc, argv);
        const QStringList arguments = QCoreApplication::arguments().mid(2);
        return command == "writer" ? Stress::writeUntilKilled(arguments) : Stress::setSettings(arguments);
    }

    const auto part = std::ranges::find_if(parts, [&](const Part& each) { return command == each.name; });
    if (part == std::end(parts))
        return usage();
    Stress::Options options = part->defaults;
    options.seed = std::random_device()();
    for (int index = 2; index + 1 < argc; index += 2) {
        const QByteArray option = argv[index];
        const qint64 number = QByteArray(argv[index + 1]).toLongLong();
        if (option == "--seed")
            options.seed = number;
        else if (option == "--count")
            options.count = int(number);
        else if (option == "--second")
            options.second = int(number);
        else if (option == "--watchdog")
            options.watchdog = int(number);
        else
            return usage();
    }
    if ((argc - 2) % 2 != 0)
        return usage();

    const Sandbox sandbox;
    // Whatever an action leaves running when its process ends then comes to this process, where it can be seen.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The guard that ends this process's programs with it lives as long as this process, and is counted in from the
    // start.
    ChildProcess::startGuard();
    const QCoreApplication application(argc, argv);
    std::cout << "KestruneStress " << part->name << " --seed " << options.seed << " --count " << options.count
              << " --second " << options.second << std::endl;
    const int status = part->run(options);
    std::cout << (Stress::failureCount() ? "FAILED: " : "passed: ") << Stress::failureCount() << " failures"
              << std::endl;
    return status != 0 || Stress::failureCount() ? 1 : 0;
}
