/*
 * Installs workflows of several kinds and reads back what that leaves on the system: calendar
 * events, preferences, an autostart entry, folder attachments and registered commands. Document
 * supplies the workflow, a bundle in the kind's own folder and install, whose empty Error means
 * success, so EXPECT_FALSE around an install expects it to succeed. The tests for applications
 * install nothing and look only at the info plist that the kind derives. Steps within a test build
 * on each other, as a later installation meets what an earlier one left.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Workflow/Kinds/KTDictationCommandWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTFolderActionWorkflowMetaData.h"
#include "Platform/Desktop/DictationCommands.h"
#include "Platform/Desktop/FolderActions.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Kinds/KindTesting.h"

#include <filesystem>

namespace kestrune {
namespace {

using testing::HasSubstr;

TEST(ApplicationKind, HasNoInfoPlistWithoutAStubUnlessTheHostAttachedOne)
{
    const Document document(KTWorkflowTypeIdentifierApplication);
    // An empty system folder offers no stub to read. The result is kept in a variable so that the
    // replacement lasts until the test ends.
    const auto system = Locations::replace(Folder::System, makeFolder(scratchPath("System")));
    EXPECT_FALSE(document.kind->infoPlistForWorkflowMetaData(document.metaData()));

    const Dictionary attached { { "KTIsApplet", true } };
    // With no stub around, the attached dictionary comes back unchanged.
    document.metaData().setInfoPlistFromDisk(attached);
    EXPECT_EQ(document.kind->infoPlistForWorkflowMetaData(document.metaData()), attached);
}

TEST(ApplicationKind, TakesItsInfoPlistFromTheStub)
{
    const Document document(KTWorkflowTypeIdentifierApplication);
    // The trailing blank is deliberate: it stays in CFBundleName but is trimmed from the end of
    // the identifier, while the blank inside the name stays in both.
    document.metaData().setDocumentSaveName("My App ");
    // Points the search for the stub to the scratch folder, where the next step writes one.
    UserDefaults::standard().set("KTDebugDirectory", scratchPath());
    writePropertyList(scratchPath("Application Stub.app/Contents/Info.plist"),
        Dictionary { { "KTIsApplet", true }, { "CFBundleName", "Stub" } });
    // KTIsApplet is carried over from the stub, whereas its name "Stub" gives way to the
    // document's.
    EXPECT_EQ(document.kind->infoPlistForWorkflowMetaData(document.metaData()),
        Dictionary({ { "KTIsApplet", true }, { "CFBundleName", "My App " },
            { "CFBundleIdentifier", "com.vantrel.kestrune.My App" } }));
}

TEST(CalendarAlarmKind, AddsAnEventForEachInstallation)
{
    const Document document(KTWorkflowTypeIdentifierHoravelAlarm);
    const QString path = document.bundle("Wake up");
    CalendarStore& store = *KTEventKitSoftLinking::EKEventStore();
    // A plain Save of a bundle adds no event; the default operation of install, SaveAs, does.
    EXPECT_FALSE(document.install(path, KTSaveOperation::Save));
    // A bundle that does not exist is an error, and the calendar is not created on the way to it.
    EXPECT_TRUE(document.install(scratchPath("Missing.app")));
    EXPECT_TRUE(store.calendars().isEmpty());

    // Installing the same bundle twice gives two events, but the calendar made by the first is
    // used again by the second.
    EXPECT_FALSE(document.install(path));
    EXPECT_FALSE(document.install(path));
    ASSERT_EQ(store.calendars().size(), 1);
    EXPECT_EQ(store.calendars().first().title, "Kestrune");
    const auto events = store.events(store.calendars().first().identifier);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].title, "Wake up");
    // The alarm points to the bundle by its file URL, and that is what runs when it comes due.
    EXPECT_EQ(events[0].alarms, QList<CalendarAlarm>({ { .procedure = QUrl::fromLocalFile(path) } }));
}

TEST(CalendarAlarmKind, ShowsTheEventInTheCalendarApplication)
{
    const Document document(KTWorkflowTypeIdentifierHoravelAlarm);
    // Must exist before the installations whose messages it is to hold.
    const CapturedLog log;
    EXPECT_FALSE(document.install(document.bundle("Wake up")));
    // Without the calendar application the installation still succeeds; the event is just not
    // shown.
    EXPECT_FALSE(log.contains("Shown: Wake up"));

    const QString application = Locations::path(Folder::UserApplications, "Horavel.app");
    makeFolder(application);
    // The target folder exists already, so the contents of the fixture go straight into
    // Horavel.app.
    std::filesystem::copy(fixturePath("ConversionCalendarApplication.app").toStdString(), application.toStdString(),
        std::filesystem::copy_options::recursive);
    EXPECT_FALSE(document.install(document.bundle("Stretch")));
    EXPECT_TRUE(log.contains("Shown: Stretch"));
    EXPECT_FALSE(log.contains("Failed to show event"));

    // The application's failure to show one is no failure to install it.
    EXPECT_FALSE(document.install(document.bundle("Unreadable")));
    EXPECT_TRUE(log.contains("Failed to show event in Calendar:The item cannot be read."));
}

TEST(CalendarAlarmKind, ExplainsAReadOnlyCalendar)
{
    const Document document(KTWorkflowTypeIdentifierHoravelAlarm);
    // The folder of the calendar "Kestrune" is made in advance and without the right to write, so
    // the installation finds its calendar but cannot add to it.
    QFile::setPermissions(
        makeFolder(Locations::path(Folder::Calendars, "Kestrune")), QFile::ReadOwner | QFile::ExeOwner);

    const Error error = document.install(document.bundle("Wake up"));
    // The outer error carries the general code 512 and the text for the user; the exact cause,
    // CalendarIsReadOnly, is found only in the underlying error.
    EXPECT_EQ(error.code(), 512);
    EXPECT_THAT(error.recoverySuggestion().toStdString(), HasSubstr("can’t be modified because it is read-only"));
    EXPECT_EQ(error.details()[ErrorKey::UnderlyingError].as<Error>().value().code(), CalendarIsReadOnly);
}

TEST(CameraKind, AddsToThePreferencesAndNeverReplacesThem)
{
    const Document document(KTWorkflowTypeIdentifierPicavell);
    const QString path = document.bundle("Sort");
    const QString preferences = Locations::resolve("~/Library/Preferences/com.vantrel.Picavell.plist");
    EXPECT_FALSE(document.install(path));
    // The preferences did not exist, so the file is created with this one path.
    EXPECT_EQ(PropertyList::readFile(preferences)["PVKestruneTaskItems"], Value(Array { path }));

    // The key "Other" must outlive the installation. The path is in the list already and is
    // appended all the same, which makes it { path, path }.
    writePropertyList(preferences, Dictionary { { "Other", 1 }, { "PVKestruneTaskItems", Array { path } } });
    EXPECT_FALSE(document.install(path));
    EXPECT_EQ(PropertyList::readFile(preferences),
        Value(Dictionary { { "Other", 1 }, { "PVKestruneTaskItems", Array { path, path } } }));

    // A file that cannot be parsed must make the installation fail and stay as it is. If it were
    // taken for an empty one, writing it back would lose all other settings.
    writeFile(preferences, "<plist><dict>");
    EXPECT_TRUE(document.install(path));
    EXPECT_EQ(readFile(preferences), "<plist><dict>");
}

TEST(ScriptMenuKind, HasTheMenuStartedAtLogIn)
{
    const Document document(KTWorkflowTypeIdentifierScriptMenu);
    const QString path = document.bundle("Tidy");
    // A percent sign, a blank and a dollar sign, which all have a meaning in the Exec line of a
    // desktop entry.
    const auto system = Locations::replace(Folder::System, scratchPath("100% $ystem"));
    const QString menu = Locations::resolve("/System/Library/CoreServices/Menu Extras/Script Menu.menu");
    EXPECT_EQ(document.install(path).description(), "Could not find Script Menu at " + menu);

    // The menu can now be found, but its executable is missing, which is a different error from a
    // missing menu.
    writePropertyList(menu + "/Contents/Info.plist",
        Dictionary { { "CFBundleIdentifier", "com.vantrel.scriptmenu" }, { "CFBundleExecutable", "Menu" } });
    EXPECT_EQ(document.install(path).description(), "Unable to install the Script Menu");

    writeExecutable(menu + "/Contents/Linux/Menu", "#!/bin/sh\n");
    EXPECT_FALSE(document.install(path));
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/com.vantrel.scriptmenu.desktop";
    // In the entry the percent sign is doubled, and the dollar sign gets a backslash that is
    // itself escaped, hence two of them.
    EXPECT_THAT(readFile(entry).toStdString(), HasSubstr(R"(100%% \\$ystem/Library/CoreServices/Menu Extras/)"));

    // An entry that exists is left alone, so a user's own changes survive, and the installation
    // still counts as a success.
    writeFile(entry, "[Desktop Entry]\nExec=mine\n");
    EXPECT_FALSE(document.install(path));
    EXPECT_EQ(readFile(entry), "[Desktop Entry]\nExec=mine\n");
}

TEST(FolderActionKind, NeedsAFolderThatExists)
{
    // The saved path names a folder that is not there yet, so the document cannot be saved.
    const Document document(KTWorkflowTypeIdentifierFolderAction, { { "folderActionFolderPath", "~/In" } });
    Error error;
    EXPECT_FALSE(document.kind->canSaveDocument(*document.workflow, &error));
    EXPECT_EQ(error.recoverySuggestion(), "Choose a folder for the folder action.");

    const QString folder = makeFolder(Files::expandTilde("~/In"));
    document.metaData().setValueForKey("folderActionFolderPath", "~/In");
    EXPECT_TRUE(document.kind->canSaveDocument(*document.workflow));
    // The metadata keeps the tilde as it was entered; only the message for the user has the full
    // path.
    EXPECT_EQ(document.metaData().metaData()["folderActionFolderPath"], Value("~/In"));
    EXPECT_EQ(document.kind->infoStringForCompleteInstallationWithMetaData(document.metaData()),
        "The folder action is installed and attached to “" + folder + ".”");
}

TEST(FolderActionKind, MovesItsOwnAttachmentOnly)
{
    const QString first = makeFolder(Files::expandTilde("~/First folder"));
    const QString second = makeFolder(scratchPath("Second"));
    const Dictionary saved { { "folderActionFolderPath", "~/First folder" } };
    const Document document(KTWorkflowTypeIdentifierFolderAction, saved);
    // This bundle lies outside the kind's own folder. That is no error, but nothing gets attached.
    EXPECT_FALSE(document.install(makeFolder(scratchPath("Elsewhere.workflow"))));
    EXPECT_EQ(FolderActions::activeAttachments(), FolderActions::Attachments());

    const QStringList paths { document.bundle("A"), document.bundle("B 100%"), document.bundle("C") };
    // The list is run through twice, and each path must still be attached just once. "B 100%"
    // checks that blanks and percent signs survive.
    for (const QString& path : paths + paths)
        EXPECT_FALSE(document.install(path));
    EXPECT_EQ(FolderActions::activeAttachments(), FolderActions::Attachments({ { first, paths } }));

    // Starts from the saved metadata, as a host does when it opens the workflow again, so the
    // first folder is known as the former one.
    const Document reopened(KTWorkflowTypeIdentifierFolderAction, saved);
    reopened.metaData<KTFolderActionWorkflowMetaData>().setFolderActionFolderPath(second);
    // Only B moves to the second folder; A and C, attached to the first by other workflows, stay
    // there.
    EXPECT_FALSE(reopened.install(paths[1]));
    EXPECT_EQ(FolderActions::activeAttachments(),
        FolderActions::Attachments({ { first, { paths[0], paths[2] } }, { second, { paths[1] } } }));

    Files::remove(second);
    EXPECT_EQ(reopened.install(paths[1]).description(), "Failed to attach workflow to “Second” as a folder action.");
}

TEST(FolderActionKind, RemembersAFolderThatIsAway)
{
    const QString away = makeFolder(scratchPath("Away"));
    const Dictionary saved { { "folderActionFolderPath", away } };
    const Document document(KTWorkflowTypeIdentifierFolderAction, saved);
    const QString path = document.bundle("A");
    EXPECT_FALSE(document.install(path));
    Files::remove(away);

    const Document reopened(KTWorkflowTypeIdentifierFolderAction, saved);
    // The path is kept although the folder is gone, as on a volume that is not mounted, so the
    // attachment can be found again later.
    EXPECT_EQ(reopened.metaData().metaData()["folderActionFolderPath"], Value(away));

    const QString other = makeFolder(scratchPath("Other"));
    reopened.metaData<KTFolderActionWorkflowMetaData>().setFolderActionFolderPath(other);
    EXPECT_FALSE(reopened.install(path));
    // The folder comes back before the check, so that an attachment left behind for it would have
    // a place to show up.
    makeFolder(away);
    EXPECT_EQ(FolderActions::activeAttachments(), FolderActions::Attachments({ { other, { path } } }));
}

TEST(DictationKind, InstallingAtTheSamePlaceReplacesTheCommand)
{
    const Document document(KTWorkflowTypeIdentifierDictationCommand);
    auto& metaData = document.metaData<KTDictationCommandWorkflowMetaData>();
    const QString path = document.bundle("Lights");
    metaData.setDictationCommandTitle("Lights on");
    EXPECT_FALSE(document.install(path));
    // A copy of the first registration, needed below because the next installation changes the
    // metadata.
    const Dictionary former = metaData.commandProperties();

    metaData.setDictationCommandTitle("Lights off");
    EXPECT_FALSE(document.install(path));
    // The new command is registered and the former one is gone, so a path does not gather commands
    // with outdated titles.
    EXPECT_TRUE(DictationCommands::isRegistered(metaData.commandProperties()));
    EXPECT_FALSE(DictationCommands::isRegistered(former));
}

TEST(DictationKind, RegistersOneCommandForEachCopy)
{
    const Document document(KTWorkflowTypeIdentifierDictationCommand);
    auto& metaData = document.metaData<KTDictationCommandWorkflowMetaData>();
    // A command without a title cannot be spoken, and the document cannot be saved until it has
    // one.
    EXPECT_FALSE(document.kind->canSaveDocument(*document.workflow));
    metaData.setDictationCommandTitle("Lights on");
    EXPECT_TRUE(document.kind->canSaveDocument(*document.workflow));

    const QString path = document.bundle("Lights");
    // An autosave succeeds but registers nothing, so the identifier stays empty.
    EXPECT_FALSE(document.install(path, KTSaveOperation::Autosave));
    EXPECT_EQ(metaData.dictationCommandIdentifier(), "");
    EXPECT_FALSE(document.install(path));
    const Dictionary original = metaData.commandProperties();
    // Saving again in the same place keeps the registration, identifier included.
    EXPECT_FALSE(document.install(path, KTSaveOperation::Save));
    EXPECT_EQ(metaData.commandProperties(), original);

    const QString other = document.bundle("Other");
    // A Save to another path is refused, since the registered command would still lead to the
    // first one.
    EXPECT_EQ(document.install(other, KTSaveOperation::Save).recoverySuggestion(),
        "The location of this Dictation Command has changed.");
    // SaveTo registers a second command for the copy. The original keeps its path, and the
    // metadata describes the copy from here on.
    EXPECT_FALSE(document.install(other, KTSaveOperation::SaveTo));
    EXPECT_EQ(DictationCommands::url(original).toLocalFile(), path);
    EXPECT_EQ(DictationCommands::url(metaData.commandProperties()).toLocalFile(), other);

    // A damaged registry makes the installation fail.
    writeFile(Locations::path(Folder::Preferences, "com.vantrel.speech.commands.plist"), "damaged");
    EXPECT_TRUE(document.install(path));
}

TEST(DictationKind, FollowsChangesOfTheRegisteredCommand)
{
    const Document document(KTWorkflowTypeIdentifierDictationCommand, { { "dictationCommandTitle", "Old" } });
    auto& metaData = document.metaData<KTDictationCommandWorkflowMetaData>();
    const QString path = document.bundle("With blanks and 100%");
    EXPECT_FALSE(document.install(path));
    // Taken before the change below, so it still holds the title "Old".
    const Dictionary saved = metaData.metaData();

    Dictionary properties = metaData.commandProperties();
    properties.set(DictationCommands::TitleKey, "New");
    properties.set(DictationCommands::EnabledKey, true);
    // Changes the registered command directly, past the metadata, which has to learn of it by
    // itself.
    DictationCommands::synchronize(properties, QUrl::fromLocalFile(path), true, nullptr);
    // The change arrives later, hence the wait. The flag after it has no wait of its own, so it
    // must be taken over together with the title.
    EXPECT_TRUE(waitUntil([&] { return metaData.dictationCommandTitle() == u"New"; }));
    EXPECT_TRUE(metaData.dictationCommandEnabled());

    const Document reopened(KTWorkflowTypeIdentifierDictationCommand, saved);
    // The slash at the end must not keep the document from finding its command, which was
    // registered without one.
    reopened.workflow->setFileURL(QUrl::fromLocalFile(path + '/'));
    reopened.metaData().syncMetaDataForDocument(*reopened.workflow);
    // The outdated copy catches up on opening and ends with the same metadata as the document that
    // was open all along.
    EXPECT_EQ(reopened.metaData().metaData(), metaData.metaData());
}

} // namespace
} // namespace kestrune
