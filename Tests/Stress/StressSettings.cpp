// Starts several processes at once, each of which sets settings of its own in the shared domain and quits, and checks
// that none of them loses another's.

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Stress/StressTesting.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <iostream>

namespace kestrune::Stress {
namespace {

constexpr int keysEach = 6;

QString keyName(int round, int process, int key)
{
    return QString("round %1 process %2 key %3").arg(round).arg(process).arg(key);
}

} // namespace

/// Arguments: the round, this process's number. Waits for a line on standard input, so that all start together.
int setSettings(const QStringList& arguments)
{
    const int round = arguments.value(0).toInt();
    const int process = arguments.value(1).toInt();
    // Each has read the settings before any of them saves, as processes that live side by side have.
    UserDefaults& defaults = UserDefaults::standard();
    char go = 0;
    if (std::cin.get(go); go != 'g')
        return 2;

    // Three ways to save: all at once, one key at a time, and only by quitting.
    for (int key = 0; key < keysEach; ++key) {
        defaults.set(keyName(round, process, key), key);
        defaults.set("last writer", process);
        if (process % 3 == 1 && !defaults.synchronize())
            return 1;
        QThread::usleep(300UL * key);
    }
    if (process % 3 == 0 && !defaults.synchronize())
        return 1;
    return 0;
}

int runSettings(const Options& options)
{
    const QString path = Locations::path(Folder::Preferences, "com.vantrel.Kestrune.plist");
    QElapsedTimer clock;
    clock.start();
    int lost = 0;
    for (int round = 1; round <= options.count; ++round) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int process = 0; process < options.second; ++process) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(programPath(), { "setter", QString::number(round), QString::number(process) });
            processes.push_back(std::move(child));
        }
        for (const auto& child : processes) {
            if (!child->waitForStarted())
                fail("A setter did not start");
        }
        for (const auto& child : processes)
            child->write("g");
        for (const auto& child : processes) {
            child->closeWriteChannel();
            if (!child->waitForFinished(options.watchdog * 1000) || child->exitCode() != 0)
                fail(QString("Round %1: a setter failed with %2").arg(round).arg(child->exitCode()));
        }

        // Every key of every round so far.
        const Value saved = PropertyList::readFile(path);
        for (int earlier = 1; earlier <= round; ++earlier) {
            for (int process = 0; process < options.second; ++process) {
                for (int key = 0; key < keysEach; ++key) {
                    if (saved[keyName(earlier, process, key)] != Value(key)) {
                        ++lost;
                        fail("Lost " + keyName(earlier, process, key)
                            + QString(" (replay: --seed %1)").arg(options.seed));
                    }
                }
            }
        }
        if (const Value last = saved["last writer"]; !last.isInteger() || last.toInteger() >= options.second)
            fail(QString("Round %1: the shared key holds %2").arg(round).arg(last.description()));
    }
    std::cout << "settings: " << options.count << " rounds of " << options.second << " processes in "
              << clock.elapsed() / 1000.0 << " s; " << lost << " keys lost" << std::endl;
    return 0;
}

} // namespace kestrune::Stress
