// Kills processes while they save a document, the action cache, settings and a variable, and checks after each kill
// that every save that was reported is still there, whole.

#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Stress/StressTesting.h"
#include "Tests/Support/TestActions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <iostream>
#include <thread>

namespace kestrune::Stress {
namespace {

constexpr char domain[] = "com.vantrel.KestruneStress";
constexpr char variableUUID[] = "6A1F3C2E-0B7D-4E55-9C3A-5D0E8F1B2A47";

// The document, the cache and the actions lie in the folder given, while settings and variable
// come from the platform's locations. The writer and the process that kills it must therefore
// resolve those locations alike to look at the same files.
struct Places {
    explicit Places(const QString& folder)
        : document(folder + "/Saved.workflow")
        , cache(folder + "/Caches/actions.cache")
        , actions(folder + "/Actions")
    {
    }

    QString document;
    QString cache;
    QString actions;
    QString defaults = Locations::path(Folder::Preferences, QString(domain) + ".plist");
    QString variable = Files::join(KTVariable::variablesDirectory(), variableUUID);
};

// The names below must keep this order: the writer prints a name, and its position in the array is
// turned back into the kind.
enum Kind { Document, Cache, Defaults, Variable, KindCount };
const char* const kindNames[] = { "document", "cache", "defaults", "variable" };

qint64 readBack(int kind, const Places& places);

/// Each save holds its number, so that what is read back tells which save it came from.
bool save(Kind kind, const Places& places, qint64 number, const std::shared_ptr<KTAction>& script)
{
    switch (kind) {
    case Document: {
        const auto workflow = KTWorkflow::create();
        const auto action = script->copy();
        action->parameters().set("source", QString("echo %1").arg(number));
        workflow->addAction(action);
        return workflow->writeToURL(QUrl::fromLocalFile(places.document));
    }
    case Cache: {
        // A new action in the folder puts the cache out of date. The folder's time changes only with the file
        // system's clock, which moves in steps of a few milliseconds, so it may take a moment.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Exactly one saved action may remain, as readBack takes the first it finds. The
            // action with this number can be there already: a writer killed during save 5 may have
            // written the bundle but not the cache, so the next one reads 4 and makes save 5
            // again.
            Files::remove(QString("%1/Saved %2.action").arg(places.actions).arg(number - 1));
            Files::remove(QString("%1/Saved %2.action").arg(places.actions).arg(number));
            writeShellActionBundle(places.actions, { .name = QString("Saved %1").arg(number) }, "cat");
            KTCache cache(QUrl::fromLocalFile(places.cache), { QUrl::fromLocalFile(places.actions) });
            if (cache.needsWrite()) {
                cache.writeUpdatedCacheFileIfNeeded();
                // Success is judged by reading the file back, so a cache that was not written, or
                // that holds another number, counts as a failed save.
                return readBack(Cache, places) == number;
            }
            QThread::msleep(1);
        }
        return false;
    }
    case Defaults: {
        UserDefaults& defaults = UserDefaults::forDomain(domain);
        // "number" is overwritten by each save, while the numbered keys pile up, so that a save
        // which loses earlier settings can be noticed.
        defaults.set("number", number);
        defaults.set(QString("key %1").arg(number), number);
        return defaults.synchronize();
    }
    case Variable: {
        KTVariable variable(KTVariableIdentifier::Text);
        // The fixed UUID makes each save replace the same file.
        variable.setUUID(variableUUID);
        variable.setValue(QString::number(number));
        return variable.writeToDisk();
    }
    case KindCount:
        break;
    }
    return false;
}

/// The number of the save that is there; 0 for none; -1 for a file that is damaged.
qint64 readBack(int kind, const Places& places)
{
    // "echo 12" after the prefix "echo " gives 12. A wrong prefix, or anything but a number behind
    // it, gives -1.
    const auto numberAfter = [](const QString& text, const QString& prefix) -> qint64 {
        bool isNumber = false;
        const qint64 number = text.startsWith(prefix) ? text.mid(prefix.size()).toLongLong(&isNumber) : 0;
        return isNumber ? number : -1;
    };
    const QString path = kind == Document ? places.document
        : kind == Cache                   ? places.cache
        : kind == Defaults                ? places.defaults
                                          : places.variable;
    if (!QFileInfo::exists(path))
        return 0;
    Error error;
    switch (kind) {
    case Document: {
        const auto workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path), &error);
        const auto action = workflow ? workflow->actions().value(0) : nullptr;
        return action ? numberAfter(action->parameters()["source"].toString(), "echo ") : -1;
    }
    case Cache: {
        const Value file = PropertyList::readFile(path, &error);
        // The cache is turned into XML text and searched for the name, so its structure need not
        // be known here.
        const auto text = PropertyList::encode(file, PropertyList::Format::Xml);
        static const QRegularExpression name("test\\.Saved(\\d+)");
        const auto match = name.match(text ? QString::fromUtf8(*text) : QString());
        return error || !match.hasMatch() ? -1 : match.captured(1).toLongLong();
    }
    case Defaults: {
        const Value file = PropertyList::readFile(path, &error);
        const Value number = file["number"];
        // Every earlier key must still be there.
        for (qint64 earlier = 1; number.isInteger() && earlier < number.toInteger(); ++earlier) {
            // When "number" is 3, keys 1 and 2 must be there with their own values. A missing key
            // compares unequal and makes the file damaged.
            if (file[QString("key %1").arg(earlier)] != Value(earlier))
                return -1;
        }
        return error || !number.isInteger() ? -1 : number.toInteger();
    }
    case Variable: {
        const auto variable = KTVariable::fromPropertyList(PropertyList::readFile(path, &error).toDictionary());
        return error ? -1 : numberAfter(variable->value().toString(), "");
    }
    case KindCount:
        break;
    }
    return -1;
}

/// Hidden files that a save under way had not yet put in place.
int unfinishedFiles(const Places& places)
{
    // The names begin with a dot, so without QDir::Hidden the listing would leave them out.
    int count = 0;
    for (const QString& folder : { Files::parent(places.document), Files::parent(places.cache),
             Files::parent(places.defaults), Files::parent(places.variable) })
        count += int(QDir(folder).entryList({ ".kestrune-*" }, QDir::AllEntries | QDir::Hidden).size());
    return count;
}

} // namespace

// Runs in the process that is to be killed. It saves each kind in turn and prints a line only
// after the save has returned, so a printed number is a promise that the save is on disk. It ends
// by itself only when a save fails.
int writeUntilKilled(const QStringList& arguments)
{
    const Places places(arguments.value(0));
    QDir().mkpath(places.actions);
    const auto script = KTActionRegistry::sharedActionRegistry()
                            .regularActionWithBundleIdentifier("com.vantrel.RunShellScript")
                            ->realAction();
    // Go on from what the last writer left, as a program that reopens its files would.
    qint64 numbers[KindCount] {};
    // A missing file gives 0 and a damaged one -1; both start the count at 0, so the next save is
    // number 1.
    for (int kind = 0; kind < KindCount; ++kind)
        numbers[kind] = std::max<qint64>(0, readBack(Kind(kind), places));
    for (qint64 round = 0;; ++round) {
        for (int kind = 0; kind < KindCount; ++kind) {
            const qint64 number = numbers[kind] + 1;
            if (!save(Kind(kind), places, number, script)) {
                // "failed" is no kind's name, so the reading side reports the whole line as a
                // failure.
                std::cout << "failed " << kindNames[kind] << ' ' << number << std::endl;
                return 1;
            }
            numbers[kind] = number;
            // std::endl flushes at once. Output to a pipe is buffered, and lines still in the
            // buffer would die with the process although their saves had been made.
            std::cout << kindNames[kind] << ' ' << number << std::endl;
        }
    }
}

int runKills(const Options& options)
{
    const QString folder = Locations::path(Folder::Temporary, "saves");
    const Places places(folder);
    QElapsedTimer clock;
    clock.start();
    // The last number known for each kind, carried from one kill to the next. It starts at 0, so
    // the first check holds only if no saves of an earlier run are left.
    qint64 confirmed[KindCount] {};
    int midSave = 0;
    for (int index = 1; index <= options.count; ++index) {
        // The choices of a kill depend on the seed and its index alone, so a replay makes them
        // again; where the kill lands still depends on timing.
        auto random = generatorFor(options.seed, index);
        const QString name = QString("Kill %1 (replay: --seed %2)").arg(index).arg(options.seed);
        QProcess writer;
        // Errors go straight through, so the pipe that is read below carries nothing but reports.
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(programPath(), { "writer", folder });
        if (!writer.waitForStarted()) {
            fail(name + ": the writer did not start");
            return 1;
        }

        // Takes one line such as "cache 7" and sets the confirmed number of that kind to 7. An
        // unknown word gives the position KindCount and is a failure unless the line is blank.
        const auto take = [&](const QByteArray& line) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            const QByteArray word = fields.value(0);
            const auto kind = std::ranges::find_if(kindNames, [&](const char* each) { return word == each; })
                - std::begin(kindNames);
            if (kind < KindCount)
                confirmed[kind] = fields.value(1).toLongLong();
            else if (!line.trimmed().isEmpty())
                fail(name + ": the writer said " + QString::fromUtf8(line));
        };
        // Now and then at a random moment of its start, but mostly after a random number of saves, a little later.
        const int saves = std::bernoulli_distribution(0.2)(random) ? 0 : std::uniform_int_distribution(1, 24)(random);
        const QDeadlineTimer deadline(std::chrono::seconds { options.watchdog });
        for (int seen = 0; seen < saves && !deadline.hasExpired();) {
            // Lines that have already arrived are looked for first, since waiting would be for new
            // data. The wait is short so that the deadline is checked again; all whole lines are
            // then taken, so seen may pass saves.
            if (writer.canReadLine() || writer.waitForReadyRead(100)) {
                while (writer.canReadLine()) {
                    take(writer.readLine());
                    ++seen;
                }
            } else if (writer.state() != QProcess::Running) {
                fail(name + ": the writer ended by itself");
                break;
            }
        }
        if (deadline.hasExpired())
            fail(name + ": the writer saved too slowly");
        // With no saves to wait for, the kill falls within the first 0.3 seconds, which can be
        // before the writer's first save. Otherwise it comes at most 4 milliseconds after the last
        // report seen, likely within a save.
        std::this_thread::sleep_for(
            std::chrono::microseconds(saves == 0 ? std::uniform_int_distribution(0, 300'000)(random)
                                                 : std::uniform_int_distribution(0, 4'000)(random)));
        // A process that has been reaped has no number, and 0 would mean this whole group.
        if (const qint64 processId = writer.processId(); processId > 0)
            ::kill(pid_t(processId), SIGKILL);
        // SIGKILL cannot be caught, so the wait has an end. The lines left in the pipe must be
        // taken before the check: if 7 was reported but only 6 seen, and save 8 took place, the 8
        // found would look wrong against 6.
        writer.waitForFinished(-1);
        while (writer.canReadLine())
            take(writer.readLine());

        // The save under way when the writer died may or may not have taken place.
        for (int kind = 0; kind < KindCount; ++kind) {
            // With 7 reported, 7 and 8 are both right: the writer may have died after save 8 was
            // in place but before its line was out. 6 is a lost save and -1 a damaged file. 9
            // cannot be right, as 8 is reported before 9 begins.
            const qint64 found = readBack(Kind(kind), places);
            if (found != confirmed[kind] && found != confirmed[kind] + 1)
                fail(QString("%1: the %2 holds save %3, where save %4 had been reported")
                         .arg(name, kindNames[kind])
                         .arg(found)
                         .arg(confirmed[kind]));
            if (found == confirmed[kind] + 1)
                ++midSave;
            // The next writer goes on from what it finds, so an unreported save counts from now
            // on. The larger number is kept so that a damaged file does not lower what was
            // promised.
            confirmed[kind] = std::max(confirmed[kind], found);
        }
    }
    // A kill in the middle of a save may leave such files behind, so they are counted for the
    // summary and not treated as failures.
    const int unfinished = unfinishedFiles(places);
    std::cout << "kills: " << options.count << " in " << clock.elapsed() / 1000.0 << " s; saves reported:";
    for (int kind = 0; kind < KindCount; ++kind)
        std::cout << ' ' << kindNames[kind] << ' ' << confirmed[kind];
    std::cout << "; " << midSave << " saves were found whole though unreported; " << unfinished
              << " unfinished files left" << std::endl;
    return 0;
}

} // namespace kestrune::Stress
