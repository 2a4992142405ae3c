#include "Tests/Editor/EditorTesting.h"

#include "Engine/Editor/KTPasteboardFormats.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <filesystem>

namespace kestrune {

namespace {

void install(const QString& fixture, const QString& name)
{
    const QString path = Locations::path(Folder::UserApplications, name + ".app");
    // The folder exists before the recursive copy, so the contents of the fixture land directly in
    // it, under the new application name.
    Files::createFolder(path);
    std::filesystem::copy(
        fixturePath(fixture).toStdString(), path.toStdString(), std::filesystem::copy_options::recursive);
}

Descriptor object(const QString& application, FourCharCode classCode, const QString& identifier)
{
    return Descriptor::specifier(
        classCode, KeyForm::ID, Descriptor::text(identifier), Descriptor::application(application));
}

// The item is named inside a container that itself belongs to the application. The container's
// identifier, "home", matches the folder in which the calendar test writes its file.
Descriptor inCalendar(FourCharCode classCode, const QString& identifier)
{
    return Descriptor::specifier(
        classCode, KeyForm::ID, Descriptor::text(identifier), object("Horavel", "wres", "home"));
}

/// What an application writes for its objects.
Array archived(const QList<Descriptor>& objects)
{
    Array list;
    for (const Descriptor& dropped : objects)
        list.append(dropped.archivedState());
    return list;
}

} // namespace

/// The media test application stands in for the mail, music and photo applications: its objects are files, named
/// after them.
class ItemDrops : public EditorTest {
protected:
    // One fixture bundle is installed under three names, so the same test application answers for
    // the mail, music and photo objects.
    void SetUp() override
    {
        EditorTest::SetUp();
        for (const char* name : { "Mail", "Melvary", "Lumisto" })
            install("ConversionMediaApplication.app", name);
        install("ConversionCalendarApplication.app", "Horavel");
        install("EditorContactsApplication.app", "Contacts");
    }

    // What one drop led to. A refused drop gives a default-constructed value, so an empty action
    // means that nothing was accepted.
    struct Dropped {
        QString action;
        QStringList names;
        Value output;
    };

    // This hides the base class's drop(), which is why raw pasteboards in this fixture go through
    // EditorTest::drop(). The workflow is refilled with A on each call and the drop is made at
    // index 1, so the new action is found there whatever an earlier call left behind.
    Dropped drop(const QString& type, const Value& propertyList)
    {
        QMimeData pasteboard;
        Pasteboard::setPropertyList(pasteboard, type, propertyList);
        fill("A");
        if (EditorTest::drop(pasteboard, 1) != Qt::CopyAction)
            return {};
        const auto action = workflow->actions().at(1);
        EXPECT_TRUE(action->view());
        // The parameters are brought up to date before the action runs and before its object names
        // are read.
        workflow->updateParameters();
        Dropped dropped { action->bundleIdentifier(), {}, action->runWithInput({}, nullptr) };
        for (const Value& item : action->parameters()["objects"].toList())
            dropped.names.append(item["name"].toString());
        return dropped;
    }

    // These initializers run while the fixture is constructed, before SetUp(). The files are empty
    // because the tests use just their paths, as identifiers, and their base names: Note.eml is
    // listed as "Note".
    const QString note = writeFile(scratchPath("Note.eml"), {});
    const QString song = writeFile(scratchPath("Song.mp3"), {});
    const QString photo = writeFile(scratchPath("Photo.jpg"), {});
};

TEST_F(ItemDrops, ObjectsOfApplicationsBecomeTheirItemsAction)
{
    const Descriptor message = object("Mail", "mssg", note);
    const Descriptor track = object("Melvary", "cFlT", song);
    const Descriptor playlist = object("Melvary", "cUsP", scratchPath());
    const Descriptor picture = object("Lumisto", "ipmr", photo);
    // This reference names no application. When dropped as a music track it must come out equal to
    // the qualified one, so the expected output lists track twice.
    const Descriptor unqualified = Descriptor::specifier("cFlT", KeyForm::ID, Descriptor::text(song));
    const QString music = "com.vantrel.Kestrune.GetSpecifiedMelvaryItems";
    const QString photos = "com.vantrel.Kestrune.GetSpecifiedLumistoItems";

    // Objects of a different application are left out and do not spoil the drop: the mail case
    // loses track, and the album case loses message. A playlist is identified here by the scratch
    // folder, so its name is the last component of that path.
    const struct {
        const char* type;
        QList<Descriptor> objects;
        QString action;
        QStringList names;
        Descriptor output;
    } cases[] = {
        { kSecretMailPboardType, { message, track }, "com.vantrel.GetSpecifiedMailItems", { "Note" },
            Descriptor::list({ message }) },
        { kMelvaryFileTrackPboardType, { track, unqualified }, music, { "Song", "Song" },
            Descriptor::list({ track, track }) },
        { kMelvaryPlaylistPboardType, { playlist }, music, { Files::lastComponent(scratchPath()) },
            Descriptor::list({ playlist }) },
        { kMelvaryDraggedPlistPboardType, { track }, music, { "Song" }, Descriptor::list({ track }) },
        { kImageDataListPboardType, { picture }, photos, { "Photo" }, Descriptor::list({ picture }) },
        { kAlbumDataListPboardType, { picture, message }, photos, { "Photo" }, Descriptor::list({ picture }) },
    };
    for (const auto& [type, objects, action, names, output] : cases) {
        // The loop shares its expectations among six pasteboard types, and the trace tells which
        // one failed.
        SCOPED_TRACE(type);
        const Dropped dropped = drop(type, archived(objects));
        EXPECT_EQ(dropped.action, action);
        EXPECT_EQ(dropped.names, names);
        EXPECT_EQ(dropped.output, Value(output));
    }
}

TEST_F(ItemDrops, CalendarItemsAndContactsComeByTheirIdentifiers)
{
    const QByteArray items
        = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:lunch\nSUMMARY:Lunch\nDTSTART:20140520T120000Z\n"
          "END:VEVENT\nBEGIN:VTODO\nUID:pay\nSUMMARY:Pay\nEND:VTODO\nEND:VCALENDAR\n";
    // The text is written with bare line feeds for legibility and converted to CRLF, the line
    // ending of iCalendar files. The copy is needed because replace() changes the array in place
    // and items is const.
    writeFile(Locations::path(Folder::Calendars, "home/items.ics"), QByteArray(items).replace("\n", "\r\n"));
    writeFile(Locations::path(Folder::Contacts, "book/cards.vcf"),
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ada\r\nN:Marsh;Ada;;;\r\nFN:Ada Marsh\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:family\r\nKIND:group\r\nFN:Family\r\nEND:VCARD\r\n");

    // The result keeps the order of the dropped identifiers, not that of the file: pay comes
    // before lunch although the event is written first. The unknown identifier is skipped, and the
    // to-do and the event get different class codes.
    const Dropped calendar = drop(kHoravelDragPboardType, Array { "pay", "unknown", "lunch" });
    EXPECT_EQ(calendar.action, "com.vantrel.GetSpecifiedHoravelItems");
    EXPECT_EQ(calendar.names, QStringList({ "Pay", "Lunch" }));
    EXPECT_EQ(calendar.output, Value(Descriptor::list({ inCalendar("wret", "pay"), inCalendar("wrev", "lunch") })));

    const Dropped people = drop(kABPeopleUIDsPboardType, Array { "ada", "unknown" });
    EXPECT_EQ(people.action, "com.vantrel.Kestrune.GetSpecifiedAddressBookItems");
    EXPECT_EQ(people.names, QStringList({ "Ada Marsh" }));
    EXPECT_EQ(people.output, Value(Descriptor::list({ object("Contacts", "azf4", "ada") })));
    // KIND:group makes the second card a group, which has its own pasteboard type and class code.
    EXPECT_EQ(drop(kABGroupsUIDsPboardType, Array { "family" }).output,
        Value(Descriptor::list({ object("Contacts", "azf5", "family") })));
}

TEST_F(ItemDrops, MoviesAreTheirOwnItemsUnlessOtherFilesComeWithThem)
{
    const QStringList movies { writeFile(scratchPath("a.mp4"), {}), writeFile(scratchPath("b.mov"), {}) };
    // Builds a plain file drop, a URI list with CRLF after each entry, and returns the action that
    // it produced. The workflow is refilled each time, so the second call does not see the first
    // call's action.
    const auto dropFiles = [&](const QStringList& paths) {
        QByteArray uris;
        for (const QString& path : paths)
            uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        QMimeData pasteboard;
        pasteboard.setData("text/uri-list", uris);
        fill("A");
        EXPECT_EQ(EditorTest::drop(pasteboard, 1), Qt::CopyAction);
        workflow->updateParameters();
        return workflow->actions().at(1);
    };

    const auto action = dropFiles(movies);
    EXPECT_EQ(action->bundleIdentifier(), "com.vantrel.GetSpecifiedMovies");
    // The action passes its input on and appends its own items: "x" comes first, then the two
    // movies in the order in which they were dropped.
    EXPECT_EQ(action->runWithInput(Array { "x" }, nullptr), Value(Array { "x", movies[0], movies[1] }));
    // One file that is not a movie is enough to turn the whole drop into the general files action.
    EXPECT_EQ(dropFiles({ movies[0], note })->bundleIdentifier(), "com.vantrel.Kestrune.SpecifiedFiles");
}

TEST_F(ItemDrops, WhatNamesNoObjectIsRefused)
{
    // The four values fail at different depths: no value at all, a value that is not a list, a
    // list whose entries are no descriptors, and a well-formed descriptor that refers to no
    // object.
    const Value junk[] = { Value(), "text", Array { 7, Dictionary { { "descriptorType", 1 } } },
        archived({ Descriptor::text("not an object") }) };
    for (const char* type : { kSecretMailPboardType, kMelvaryFileTrackPboardType, kImageDataListPboardType }) {
        for (const Value& data : junk)
            EXPECT_TRUE(drop(type, data).action.isEmpty()) << type << data;
    }
    // An unknown identifier is skipped beside known ones, but when nothing else is left the drop
    // as a whole is refused.
    EXPECT_TRUE(drop(kHoravelDragPboardType, Array { "unknown" }).action.isEmpty());
}

// What a host that takes data its own way asks of the controller.
TEST_F(ItemDrops, TheControllerMakesEachKindOfItemsActionOnRequest)
{
    writeFile(Locations::path(Folder::Contacts, "book/cards.vcf"),
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:ada\r\nN:Marsh;Ada;;;\r\nFN:Ada Marsh\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:family\r\nKIND:group\r\nFN:Family\r\nEND:VCARD\r\n");
    const QString mail = "com.vantrel.GetSpecifiedMailItems";
    const Descriptor message = object("Mail", "mssg", note);
    QMimeData messages;
    Pasteboard::setPropertyList(messages, kSecretMailPboardType, archived({ message }));
    QMimeData contacts;
    Pasteboard::setPropertyList(contacts, kABPeopleUIDsPboardType, Array { "ada" });
    Pasteboard::setPropertyList(contacts, kABGroupsUIDsPboardType, Array { "family" });
    // The last address has no line ending, and both files are still expected to be read.
    QMimeData files;
    files.setData(
        "text/uri-list", QUrl::fromLocalFile(note).toEncoded() + "\r\n" + QUrl::fromLocalFile(song).toEncoded());
    QMimeData addresses;
    addresses.setData("text/uri-list", "https://a.example/\r\n");
    const QMimeData nothing;

    // The items depend on both arguments: an empty pasteboard gives none, and neither does an
    // action that is not installed, even though the messages are there.
    EXPECT_EQ(KTWorkflowController::itemsFromPasteboard(messages, mail).size(), 1);
    EXPECT_TRUE(KTWorkflowController::itemsFromPasteboard(nothing, mail).isEmpty());
    EXPECT_TRUE(KTWorkflowController::itemsFromPasteboard(messages, "test.NotInstalled").isEmpty());

    // The parameters are updated on each call, so the names reflect the action as it is when
    // asked.
    const auto names = [&](const KTWorkflowController::ActionRef& action) {
        workflow->updateParameters();
        QStringList names;
        for (const Value& item : action->parameters()["objects"].toList())
            names.append(item["name"].toString());
        return names.join(", ");
    };
    fill("AB");
    // Starting from A, B, the insertions at 1, at the end, at 0 and at the end give empty, A,
    // read, B, given, group. Without an index the action is appended.
    const auto read = controller->addSpecifiedItemsActionWithBundleID(mail, 1, messages);
    const auto given = controller->addSpecifiedItemsActionWithBundleID(
        mail, std::nullopt, KTWorkflowController::itemsFromPasteboard(messages, mail));
    // Unlike a drop, a direct request with nothing to offer still adds the action, with an empty
    // list.
    const auto empty = controller->addSpecifiedItemsActionWithBundleID(mail, 0, nothing);
    const auto group = controller->addAddressBookItemsActionAtIndex(std::nullopt, contacts);
    // Places 1 and 3 hold A and B, which are taken from the list itself, so the comparison bears
    // on where the four new actions stand.
    EXPECT_EQ(workflow->actions(),
        (KTWorkflow::Actions { empty, workflow->actions()[1], read, workflow->actions()[3], given, group }));
    EXPECT_EQ(names(read), "Note");
    EXPECT_EQ(names(given), "Note");
    EXPECT_EQ(names(empty), "");
    // Groups are taken before people.
    EXPECT_EQ(names(group), "Family");

    fill("A");
    const auto listed = controller->addTavrinItemsActionAtIndex(std::nullopt, files);
    const auto linked = controller->addSpecifiedURLsActionAtIndex(0, addresses);
    const auto unlinked = controller->addSpecifiedURLsActionAtIndex(0, nothing);
    // Both URL actions went in at 0, the second ahead of the first. Inserting at 1 therefore gives
    // unlinked, run, linked, A, listed.
    const auto run = controller->addRunWorkflowActionAtIndex(1, "/tmp/Other.workflow");
    ASSERT_EQ(workflow->actions().size(), 5);
    EXPECT_EQ(workflow->actions()[4], listed);
    workflow->updateParameters();
    EXPECT_EQ(listed->parameters()["fileNames"], Value(Array { note, song }));
    EXPECT_EQ(linked->parameters()["URLlist"], Value(Array { Array { true, "", "https://a.example/" } }));
    EXPECT_EQ(unlinked->bundleIdentifier(), "com.vantrel.Kestrune.URLList");
    EXPECT_EQ(unlinked->parameters()["URLlist"], Value(Array()));
    EXPECT_EQ(workflow->actions()[1], run);
    EXPECT_EQ(run->parameters()["documentPath"], "/tmp/Other.workflow");
}

} // namespace kestrune
