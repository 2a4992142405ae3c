/*
 * Converts tracks, photos, events and contacts between application objects, files and framework
 * items, and checks what items actions make of a drop. The fixtures write small media and calendar
 * files into the user folders first; scripting objects are then looked up by identifier, and their
 * specifiers serve both as input and as expected result. The order matters, because an object can
 * be found only once its file exists. Tests reach the conversions mainly through the one shared
 * converter, which the threaded test also calls from several threads at once.
 */
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/BuiltinActions/KTGetItemsAction.h"
#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Locations.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QMimeData>

#include <thread>

// The conversions and the items actions with the applications that are shipped, on real files.

namespace kestrune {
namespace {

// The application side of the media conversions; on the other side stand TypeId::CocoaPath and
// TypeId::Image.
constexpr char Track[] = "com.vantrel.melvary.track-object";
constexpr char Playlist[] = "com.vantrel.melvary.playlist-object";
constexpr char Photo[] = "com.vantrel.lumisto.photo-object";
constexpr char Album[] = "com.vantrel.lumisto.album-object";

// Keeps the order of the objects, which the comparisons rely on. No objects give an empty list
// descriptor.
Descriptor specifiersOf(const QList<ScriptingObject>& objects)
{
    Descriptor list = Descriptor::list();
    for (const ScriptingObject& object : objects)
        list.append(object.qualifiedSpecifier());
    return list;
}

// The identifier is a file's path for tracks and playlists, the UID for events and to-dos, and the
// folder's name for a calendar. The object must exist, since its value is taken without a check.
ScriptingObject objectOf(const QString& application, FourCharCode classCode, const QString& identifier)
{
    return ScriptingApplication::withName(application)
        ->root()
        .elementWithID(classCode, Descriptor::text(identifier))
        .get()
        .value();
}

// Returns a copy because callers set parameters on it, while the registered action is shared. The
// result is null if the identifier belongs to an action of another kind.
std::shared_ptr<KTGetItemsAction> itemsAction(const QString& identifier)
{
    const auto installed = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier);
    return std::dynamic_pointer_cast<KTGetItemsAction>(installed->realAction()->copy());
}

/// The names of what the action takes from the pasteboard, and what it then passes on.
std::pair<QStringList, Value> dropped(const QString& identifier, const QString& type, const Value& propertyList)
{
    QMimeData pasteboard;
    Pasteboard::setPropertyList(pasteboard, type, propertyList);
    const auto action = itemsAction(identifier);
    // The action itself says which pasteboard types it reads, so a type it does not list gives no
    // items here.
    const Array items = action->itemsFromPasteboard(pasteboard, action->itemsPasteboardTypes());
    // The run below gets no input, so what it returns comes from these stored items.
    action->parameters().set("objects", items);
    QStringList names;
    for (const Value& item : items)
        names.append(item["name"].toString());
    return { names, action->runWithInput({}, nullptr) };
}

} // namespace

// Members are initialized in the order they are declared, so the files are written before tracks
// looks up its objects; keep songs above tracks.
class MediaConversions : public testing::Test {
protected:
    KTConverter& converter = KTConverter::sharedConverter();
    // The titles differ from the file names, so a test can tell a name read from the tags from one
    // taken from the path.
    const QStringList songs { writeMP3(Locations::path(Folder::Music, "a.mp3"), { .title = "Alpha" }),
        writeFLAC(Locations::path(Folder::Music, "Live/b.flac"), { .title = "Beta" }) };
    // The entry is relative to the playlist's own folder and names only the second song.
    const QString mix = writeFile(Locations::path(Folder::Music, "Mix.m3u"), "Live/b.flac\n");
    const QStringList photos { writeJPEG(Locations::path(Folder::Pictures, "Trip/1.jpg"), {}),
        writeJPEG(Locations::path(Folder::Pictures, "Trip/2.jpg"), {}) };
    const Descriptor tracks = Descriptor::list({ objectOf("Melvary", "cFlT", songs[0]).qualifiedSpecifier(),
        objectOf("Melvary", "cFlT", songs[1]).qualifiedSpecifier() });
};

TEST_F(MediaConversions, TracksPlaylistsPhotosAndAlbumsGiveTheirFiles)
{
    const Descriptor playlist = objectOf("Melvary", "cPly", mix).qualifiedSpecifier();
    // The album is found by the name of the folder that holds the two photos.
    const auto album = ScriptingApplication::withName("Lumisto")->root().elementNamed("ipal", "Trip").get().value();

    EXPECT_EQ(converter.convertValue(tracks, Track, TypeId::CocoaPath), Value(Array(songs)));
    // Only songs[1] comes out, because the playlist does not list the first song.
    EXPECT_EQ(
        converter.convertValue(Descriptor::list({ playlist }), Playlist, TypeId::CocoaPath), Value(Array { songs[1] }));
    EXPECT_EQ(converter.convertValue(specifiersOf(album.elements("ipmr").value()), Photo, TypeId::Image),
        Value(Array(photos)));
    EXPECT_EQ(converter.convertValue(Descriptor::list({ album.qualifiedSpecifier() }), Album, TypeId::CocoaPath),
        Value(Array(photos)));
}

TEST_F(MediaConversions, SongFilesGiveTheirTracks)
{
    EXPECT_EQ(converter.convertValue(Array(songs), TypeId::CocoaPath, Track), Value(tracks));
    // A picture has no track, and the answer is nil rather than an empty list.
    EXPECT_TRUE(converter.convertValue(Array { photos[0] }, TypeId::CocoaPath, Track).isNil());
}

TEST_F(MediaConversions, ATracksFileReachesAShellAction)
{
    // Stands in for an action that provides tracks: it accepts nothing and returns the specifiers
    // whatever it is given.
    const auto library
        = TestAction::create({ .accepts = {}, .provides = { Track } }, [&](const Value&) { return tracks; });
    const auto shell = KTActionRegistry::sharedActionRegistry()
                           .regularActionWithBundleIdentifier("com.vantrel.RunShellScript")
                           ->realAction()
                           ->copy();
    // cat prints what it reads, so the workflow's output shows what the shell action was given.
    shell->parameters().set("source", "cat");
    const TestRun run({ library, shell }, Value());
    run.runToEnd();
    EXPECT_EQ(run.recorder->error, Error());
    // Between the two actions the tracks must have become paths, one to a line, which the shell
    // action then splits into items again.
    EXPECT_EQ(run.workflow->output(), Value(Array(songs)));
}

TEST_F(MediaConversions, DroppedTracksAreNamedByTheirTags)
{
    // Descriptor indexes start at 1, so index 2 is Beta. The tracks are dropped in reverse, which
    // shows that the pasteboard's order is kept.
    const auto [names, output] = dropped("com.vantrel.Kestrune.GetSpecifiedMelvaryItems", kMelvaryFileTrackPboardType,
        Array { tracks.descriptorAtIndex(2)->archivedState(), tracks.descriptorAtIndex(1)->archivedState() });
    EXPECT_EQ(names, QStringList({ "Beta", "Alpha" }));
    EXPECT_EQ(output, Value(Descriptor::list({ *tracks.descriptorAtIndex(2), *tracks.descriptorAtIndex(1) })));
}

TEST_F(MediaConversions, ConvertOnSeveralThreadsAtOnce)
{
    // Connectors convert on the main thread while variables do on the actions' threads: each call must have the
    // answer of a call alone, though all share the same conversion actions.
    writeFile(Locations::path(Folder::Calendars, "home/items.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:Lunch\r\nDTSTART:"
            + QDateTime::currentDateTimeUtc().addDays(3).toString("yyyyMMddThhmmssZ").toLatin1()
            + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Looked up only now, because the calendar file above had to be written first.
    const Value lunch = Descriptor::list({ objectOf("Horavel", "wrev", "lunch").qualifiedSpecifier() });
    const Value home = Array { KTEventKitSoftLinking::EKEventStore()->calendar("home").value() };
    // Tracks and paths are converted in both directions, so the threads use opposite conversions
    // at the same time.
    const struct {
        Value input;
        QString from;
        QString to;
    } conversions[] = {
        { tracks, Track, TypeId::CocoaPath },
        { Array(songs), TypeId::CocoaPath, Track },
        { lunch, "com.vantrel.horavel.event-object", "com.vantrel.event-kit.event" },
        { home, "com.vantrel.event-kit.calendar", "com.vantrel.horavel.event-object" },
    };

    // The conversions are found once on this thread, since the first search waits for it to list the actions.
    QList<Value> alone;
    for (const auto& one : conversions) {
        alone.append(converter.convertValue(one.input, one.from, one.to));
        // If a conversion gave nothing here, threads that also got nothing would agree with it and
        // the test would pass without showing anything.
        EXPECT_FALSE(alone.last().isNil() || alone.last().isEmpty()) << qPrintable(one.to);
    }

    constexpr int Threads = 8;
    constexpr int Turns = 8;
    // Sized before the threads start: each thread appends only to its own list, and the outer
    // vector never moves, so no lock is needed.
    std::vector<QList<Value>> outputs(Threads);
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    std::atomic<int> finished = 0;
    for (int thread = 0; thread < Threads; ++thread) {
        // The number is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([&, thread] {
            for (int turn = 0; turn < Turns; ++turn) {
                // Each thread starts one conversion further on, so neighbours differ at the same
                // turn. Thread 3 at turn 2 takes 5 % 4 = 1, and in eight turns a thread does each
                // of the four conversions twice.
                const auto& one = conversions[(thread + turn) % std::size(conversions)];
                outputs[thread].append(converter.convertValue(one.input, one.from, one.to));
            }
            ++finished;
        });
    }
    // An action's bundle is had on the main thread, which serves them meanwhile.
    EXPECT_TRUE(waitUntil([&] { return finished == Threads; }));
    // Joining comes after the wait because a join blocks this thread, which has to serve the
    // conversions until they are done.
    for (std::thread& thread : threads)
        thread.join();
    for (int thread = 0; thread < Threads; ++thread) {
        for (int turn = 0; turn < Turns; ++turn) {
            // Must be the same formula as in the threads, or an output would be compared with
            // another conversion's answer.
            const qsizetype which = (thread + turn) % std::size(conversions);
            EXPECT_EQ(outputs[thread][turn], alone[which])
                << qPrintable(conversions[which].from) << " to " << qPrintable(conversions[which].to);
        }
    }
}

// Provides one calendar, named after its folder "home", with an event "lunch" and a to-do "pay".
// SetUp writes the file anew for each test.
class CalendarConversions : public testing::Test {
protected:
    void SetUp() override
    {
        // The date is counted from now, so the event lies three days ahead whenever the test runs.
        const QByteArray items = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:lunch\nSUMMARY:Lunch\n"
                                 "DTSTART:"
            + QDateTime::currentDateTimeUtc().addDays(3).toString("yyyyMMddThhmmssZ").toLatin1()
            + "\nEND:VEVENT\nBEGIN:VTODO\nUID:pay\nSUMMARY:Pay\nEND:VTODO\nEND:VCALENDAR\n";
        // The iCalendar format ends its lines with CRLF, so the plain line feeds used above for
        // legibility are replaced in a copy.
        writeFile(Locations::path(Folder::Calendars, "home/items.ics"), QByteArray(items).replace("\n", "\r\n"));
    }

    KTConverter& converter = KTConverter::sharedConverter();
    // Bound when the fixture is constructed, which is before SetUp writes the file, so the store
    // has to notice files that appear later.
    CalendarStore& store = *KTEventKitSoftLinking::EKEventStore();
};

TEST_F(CalendarConversions, EachKindConvertsAmongAllThreeShapes)
{
    // In each row the first type is the application's scripting object, and the other two are
    // framework types that share the one item.
    const struct {
        FourCharCode classCode;
        const char* identifier;
        Value item;
        QStringList types;
    } kinds[] = {
        { "wrev", "lunch", Value(store.event("lunch")),
            { "com.vantrel.horavel.event-object", "com.vantrel.calendar-store.event", "com.vantrel.event-kit.event" } },
        { "wret", "pay", Value(store.task("pay")),
            { "com.vantrel.horavel.todo-object", "com.vantrel.calendar-store.todo",
                "com.vantrel.event-kit.reminder" } },
        { "wres", "home", Value(store.calendar("home")),
            { "com.vantrel.horavel.calendar-object", "com.vantrel.calendar-store.calendar",
                "com.vantrel.event-kit.calendar" } },
    };
    for (const auto& [classCode, identifier, item, types] : kinds) {
        const Value scripted = Descriptor::list({ objectOf("Horavel", classCode, identifier).qualifiedSpecifier() });
        // Pairs of a type with itself are included, so each kind makes 3 × 3 = 9 conversions.
        for (const QString& from : types) {
            for (const QString& to : types) {
                // Gives the value that a type should have, both as input and as expected output.
                // From the scripting type of "lunch" to the event-kit type, the input is the
                // specifier list and the result an Array with the store's event.
                const auto shape
                    = [&](const QString& type) { return type == types[0] ? scripted : Value(Array { item }); };
                EXPECT_EQ(converter.convertValue(shape(from), from, to), shape(to))
                    << identifier << ": " << qPrintable(from) << " to " << qPrintable(to);
            }
        }
    }
}

TEST_F(CalendarConversions, ObjectsMadeWithoutAskingFindTheApplicationsObjects)
{
    // Calls the conversion action directly, without the converter, and gives it an event and a
    // to-do in one input.
    const auto made = KTBuiltInConversionActionNamed("KTConvertEventKitItemToHoravelItemObject")
                          ->_runConversionActionWithInput(Array { store.event("lunch"), store.task("pay") });
    const auto calendar = ScriptingApplication::withBundleIdentifier("com.vantrel.Horavel");
    QStringList found;
    // Each descriptor is resolved in the application and a property is read from it, so the test
    // checks which object it leads to and not how it is written.
    for (const Descriptor& object : made.as<Descriptor>().value().toList())
        found.append(KTSBObjectFromObjectDescriptor(object, *calendar).value().propertyValue("wr11").toString());
    EXPECT_EQ(found, QStringList({ "Lunch", "Pay" }));
}

TEST_F(CalendarConversions, DroppedItemsAndContactsAreNamedByTheirApplications)
{
    writeFile(Locations::path(Folder::Contacts, "book/ada.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada\r\nN:Marsh;Ada;;;\r\nFN:Ada Marsh\r\nEND:VCARD\r\n");

    // The pasteboard holds only UIDs, so both the names and the kind of each object must be looked
    // up. The to-do comes first to show that the order of the drop is kept.
    const auto [items, objects]
        = dropped("com.vantrel.GetSpecifiedHoravelItems", kHoravelDragPboardType, Array { "pay", "lunch" });
    EXPECT_EQ(items, QStringList({ "Pay", "Lunch" }));
    EXPECT_EQ(objects,
        Value(Descriptor::list({ objectOf("Horavel", "wret", "pay").qualifiedSpecifier(),
            objectOf("Horavel", "wrev", "lunch").qualifiedSpecifier() })));

    const auto [people, contacts]
        = dropped("com.vantrel.Kestrune.GetSpecifiedAddressBookItems", kABPeopleUIDsPboardType, Array { "ada" });
    EXPECT_EQ(people, QStringList({ "Ada Marsh" }));
    const auto contactsApplication = ScriptingApplication::withName("Contacts");
    // The first and only person, as descriptor indexes start at 1.
    const auto person
        = KTSBObjectFromObjectDescriptor(*contacts.as<Descriptor>()->descriptorAtIndex(1), *contactsApplication);
    // Ends the test if the person was not found, because the next line dereferences it.
    ASSERT_TRUE(person);
    EXPECT_EQ(person->propertyValue(PropertyCode::Name), Value("Ada Marsh"));
}

} // namespace kestrune
