/*
 * Checks what stands between the bundles on disk and the lists that a user sees: the cache files,
 * the action registry, the application definitions and the icons. The cache tests imitate
 * successive processes by opening a fresh KTCache on the same file, and use edits that leave no
 * trace in the file's date or size to tell a cached answer from a fresh one. The registry tests go
 * through the shared registry, which reads its folders when first asked, so bundles and metadata
 * are put in place before that. Updates that the registry delays are forced out before a test
 * looks at the files.
 */
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Actions/Registry/KTActionMetadataStore.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Engine/Core/KTDelayedUpdateManager.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Security/Quarantine.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Loading/LoadingSupport.h"

#include <fstream>
#include <sys/xattr.h>

namespace kestrune {
namespace {

class Cache : public LoadingTest {
protected:
    // Each call makes a new cache object, which shares with earlier ones the file on disk and
    // nothing in memory.
    static KTCache open(KTActionDomain domain = KTUserActionDomain)
    {
        return { KTCache::cacheFileURLForDomain(domain), KTCache::actionLocationsForDomain(domain) };
    }

    /// What a new process would list.
    static QStringList start(KTActionDomain domain = KTUserActionDomain)
    {
        // Lists first and writes afterwards, so the file left behind describes what was just
        // listed and serves the next call.
        KTCache cache = open(domain);
        const QStringList names = namesOf(cache.actionsForActionType(KTActionType::Regular));
        cache.writeUpdatedCacheFileIfNeeded();
        return names;
    }

    const QString m_file = KTCache::cacheFileURLForDomain(KTUserActionDomain).toLocalFile();
};

/// Changes a bundle's Info.plist as no installer or editor would: in place, to text of the same length, and with its
/// old date. Only a cache that reads the bundle again then sees the change.
void editUnseen(const QString& bundle, const QByteArray& from, const QByteArray& to)
{
    const std::string path = (bundle + "/Contents/Info.plist").toStdString();
    const auto date = std::filesystem::last_write_time(path);
    QByteArray text = readFile(QString::fromStdString(path));
    // The lengths must agree, as the text is written over the old one without shortening the file.
    // "Local" and "Lokal" both have five letters.
    ASSERT_EQ(from.size(), to.size());
    ASSERT_TRUE(text.contains(from));
    text.replace(from, to);
    // Opening for both reading and writing keeps the file instead of emptying it. The stream is a
    // temporary that is flushed and closed at the end of this statement, before the next one puts
    // the old date back; the other way round, the write would renew the date.
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).write(text.constData(), text.size());
    std::filesystem::last_write_time(path, date);
}

TEST_F(Cache, SeesEachBundleAsItNowIsAndReadsOnlyThoseThatChanged)
{
    // The colon belongs to the name of one folder and must not split the setting into two.
    UserDefaults::standard().set("KTDebugDirectory", scratchPath("a:b"));
    install("User");
    const QString local = install("Local", {}, Folder::LocalLibrary);
    const QString debug = writeShellActionBundle(scratchPath("a:b"), { .name = "Debug" }, "");
    // The order is that of the locations: the user's library, the local one, then the debug
    // folder.
    EXPECT_EQ(start(), (QStringList { "User", "Local", "Debug" }));
    // From here on the name "Local" can come from the cache file alone, since the bundle itself
    // now says "Lokal". It reappears in the lists below, which shows that an unchanged bundle is
    // not read again.
    editUnseen(local, "<string>Local</string>", "<string>Lokal</string>");

    // Edited and replaced in place, as an installer copies a new version over the old one: the folders keep their
    // dates.
    install("User", { { "KTName", "User 2" } });
    // Without its Info.plist the debug bundle is no longer an action and has to vanish from the
    // list, though its folder still exists.
    Files::remove(debug + "/Contents/Info.plist");
    EXPECT_EQ(start(), (QStringList { "User 2", "Local" }));
    // The previous start has written the changes down, so a new cache finds nothing to update.
    KTCache rewritten = open();
    EXPECT_EQ(namesOf(rewritten.actionsForActionType(KTActionType::Regular)), (QStringList { "User 2", "Local" }));
    EXPECT_FALSE(rewritten.needsWrite());
    // A run looks its actions up, and lists none.
    install("User", { { "KTName", "User 3" } });
    // The file still says "User 2". A lookup by identifier has to notice the changed bundle on its
    // own, without a listing before it.
    EXPECT_EQ(open().actionWithBundleIdentifier("test.User")->name(), "User 3");
    // Also by the identifier that its bundle now gives, in place of another.
    install("User", { { "CFBundleIdentifier", "test.Renamed" } });
    // The file knows this bundle as test.User. Asking for the new identifier must still find it,
    // and not end with "unknown" because the file has no such entry.
    const auto renamed = open().actionWithBundleIdentifier("test.Renamed");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "User");
    install("User", { { "KTName", "User 2" } });
    // Mended.
    writeShellActionBundle(scratchPath("a:b"), { .name = "Debug" }, "");
    // The debug bundle is back, so its absence was not recorded for good.
    EXPECT_EQ(start(), (QStringList { "User 2", "Local", "Debug" }));

    // A bundle added or removed changes the folder: the others are still taken from the file.
    install("Local 2", {}, Folder::LocalLibrary);
    // The folder of the local library has changed and is gone through again, yet "Local" keeps its
    // cached name: a new neighbour does not cause the other bundles to be read.
    EXPECT_EQ(start(), (QStringList { "User 2", "Local 2", "Local", "Debug" }));
    Files::remove(local);
    EXPECT_EQ(start(), (QStringList { "User 2", "Local 2", "Debug" }));

    // The debug folder is now the user's library, written with a slash at the end. It must be
    // recognised as the same place, or "User 2" would be listed twice and the file would hold
    // three locations instead of two.
    UserDefaults::standard().set("KTDebugDirectory", folderOf(Folder::UserLibrary) + "/");
    EXPECT_EQ(start(), (QStringList { "User 2", "Local 2" }));
    EXPECT_EQ(PropertyList::readFile(m_file)["cacheLocationList"].toArray().size(), 2);
}

TEST_F(Cache, RebuildsAFileThatItCannotUse)
{
    install("One");
    start();
    install("One", { { "KTName", "Rescanned" } });
    const QByteArray good = readFile(m_file);
    // Changes a single key in an otherwise good file, so that the cache can decode it and has to
    // reject it for its content.
    const auto with = [&](const char* key, const Value& value) {
        Dictionary file = PropertyList::decode(good).toDictionary();
        file.set(key, value);
        return *PropertyList::encode(file, PropertyList::Format::Binary);
    };

    // The first three files are damaged as a whole: empty, cut short by nine bytes, or with 200
    // bytes zeroed in the middle. The other three decode properly but have another version number,
    // another language, or text where a list belongs.
    for (const QByteArray& bad :
        { QByteArray(), good.chopped(9), QByteArray(good).replace(200, 200, QByteArray(200, 0)),
            with("cacheVersionNumber", 3.2), with("languages", Array { "de" }), with("cacheLocationList", "x") }) {
        writeFile(m_file, bad);
        EXPECT_EQ(start(), QStringList { "Rescanned" });
        // The start before has replaced the bad file by a usable one, so there is nothing left to
        // write.
        EXPECT_FALSE(open().needsWrite());
    }
}

TEST_F(Cache, StartsFromTheInstallersFile)
{
    install("Shipped", {}, Folder::SystemLibrary);
    // Lets the cache produce a genuine file, which is then moved to the place of the installer's:
    // copied there and removed from its own.
    start(KTSystemActionDomain);
    const QString own = KTCache::cacheFileURLForDomain(KTSystemActionDomain).toLocalFile();
    writeFile(KTCache::readOnlySystemCacheFileURL().toLocalFile(), readFile(own));
    Files::remove(own);
    editUnseen(
        folderOf(Folder::SystemLibrary) + "/Shipped.action", "<string>Shipped</string>", "<string>Shopped</string>");

    // The bundle now says "Shopped", unseen by date or size. The answer "Shipped" therefore comes
    // from the installer's file, and afterwards the cache has a file of its own again.
    EXPECT_EQ(start(KTSystemActionDomain), QStringList { "Shipped" });
    EXPECT_TRUE(QFile::exists(own));
}

TEST_F(Cache, AProxyOutlivesItsBundle)
{
    // The name goes beyond ASCII, so the name and the identifier also have to survive being stored
    // in the file.
    const QString path = install("Grüße", { { "KTDReplacementActions", Array { "test.New" } } });
    // Nothing by this identifier is installed; the point is that a fruitless lookup makes the
    // registry read its folders. The cache file is written with the delayed updates, which would
    // otherwise not have run yet.
    registry().regularActionWithBundleIdentifier("test.Other");
    KTDelayedUpdateManager::sharedManager().performDelayedUpdates();
    KTCache cache = open();
    ASSERT_FALSE(cache.needsWrite()) << "A lookup alone must leave a cache file.";
    // Fetched while the bundle exists. After the removal the proxy still answers from what the
    // cache holds, and an attempt to load the action throws.
    const auto proxy = cache.actionWithBundleIdentifier("test.Grüße");
    Files::remove(path);

    EXPECT_EQ(proxy->name(), "Grüße");
    EXPECT_EQ(proxy->_acceptsTypes(), QStringList { TestStringType });
    EXPECT_EQ(proxy->replacementActions(), QStringList { "test.New" });
    EXPECT_THROW(proxy->realAction(), Exception);
}

TEST_F(Cache, AFileAnswersForItsActionsAsTheirBundlesDo)
{
    // A location that the file names in UTF-16.
    UserDefaults::standard().set("KTDebugDirectory", scratchPath("Grüße"));
    // The definitions vary on purpose: lists and single strings, upper and lower case, letters
    // beyond ASCII, and a deprecated action with a replacement. Each is a form that the file could
    // give back differently from the bundle.
    install("Crop", { { "KTCategory", Array { "Image", "Utility" } }, { "KTKeywords", Array { "Über", "size" } } });
    install("Trim", { { "KTCategory", Array { "Image", "Utility" } }, { "KTApplication", Array { "Zed", "alpha" } } });
    install("Old", { { "KTDeprecated", true }, { "KTDReplacementActions", Array { "test.Crop" } } });
    writeShellActionBundle(scratchPath("Grüße"), { .name = "Plain", .extra = { { "KTCategory", "Text" } } }, "");

    // Puts all the answers of a proxy into one line, so that a difference in any of them shows
    // when the two lists are compared.
    const auto answers = [](const KTCacheLocationEntry::Proxies& proxies) {
        QStringList lines;
        for (const auto& proxy : proxies) {
            lines.append(QStringList { proxy->name(), proxy->categories().join(','), proxy->applications().join(','),
                proxy->unlocalizedApplications().join(','), proxy->keywords().join(','),
                proxy->replacementActions().join(','), proxy->_acceptsTypes().join(','), proxy->version(),
                QString::number(proxy->isDeprecated()), proxy->bundlePath() }
                             .join('|'));
        }
        return lines;
    };
    KTCache scanned = open();
    // Taken before the file is written, when the answers can come only from the bundles.
    const QStringList fromBundles = answers(scanned.actionsForActionType(KTActionType::Regular));
    // Guards the comparison below, which two empty lists would pass as well.
    ASSERT_EQ(fromBundles.size(), 4);
    scanned.writeUpdatedCacheFileIfNeeded();

    KTCache read = open();
    ASSERT_FALSE(read.needsWrite()) << "Each location is answered from the file.";
    const auto proxies = read.actionsForActionType(KTActionType::Regular);
    EXPECT_EQ(answers(proxies), fromBundles);
    // Asks the same proxies a second time, as a value that was kept after the first lookup takes
    // another way than one read from the file.
    EXPECT_EQ(answers(proxies), fromBundles) << "A value that was looked up already.";
    // The dictionary gives the keywords in the order in which the bundle lists them.
    EXPECT_EQ(proxies[0]->cacheDictionary()["Keywords"], Value(Array { "Über", "size" }));
    EXPECT_TRUE(proxies[0]->cacheDictionary()["NSHumanReadableCopyright"].isNil()) << "Not asked for.";
    // All these answers were given without loading the code of a single action.
    EXPECT_TRUE(std::ranges::none_of(proxies, &KTProxyAction::isLoaded));
}

using Registry = LoadingTest;

TEST_F(Registry, ResolvesInOrderAndListsOnlyUsableActions)
{
    // "Both" is installed twice. The lookup prefers the user's copy, while the list further down
    // shows both.
    const QString own = install("Both");
    install("Both", {}, Folder::SystemLibrary);
    install("Needy", requiring("file", "/no/such/file"));
    // The user's Needy requires a file that does not exist, so the lookup passes over it to the
    // system's copy. The list likewise has Needy once.
    const QString fallback = install("Needy", {}, Folder::SystemLibrary);
    // A generic action is installed but does not appear in the list.
    install("Generic", { { "KTGenericAction", true } });
    // An application may bring actions of its own, which are listed after those of the libraries.
    writeShellActionBundle(installApplication("Host", {}) + "/Contents/Library/Kestrune", { .name = "Hosted" }, "");

    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Both")->bundlePath(), own);
    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Needy")->bundlePath(), fallback);
    EXPECT_EQ(namesOf(registry().regularActions()), (QStringList { "Both", "Both", "Needy", "Hosted" }));
}

TEST_F(Registry, ImportsIntoTheListOfTheActionsOwnType)
{
    install("Known");
    // Writes to the scratch folder, outside the folders of actions, so a bundle becomes known by
    // the import alone.
    const auto bundle = [](const QString& name, const Dictionary& info = {}) {
        return writeShellActionBundle(scratchPath(), { .name = name, .extra = info }, "");
    };
    // Gives 1 if the import fails without any error. The 0 expected for "Known" is thus the code
    // of a real error and cannot be confused with silence.
    const auto refusal = [](const QString& path) {
        Error error;
        EXPECT_FALSE(registry().importActionWithURL(url(path), false, &error));
        return error ? error.code() : 1;
    };
    int announcements = 0;
    const auto watch = NotificationCenter::observe(
        KTActionRegistryDidAddActionNotification, [&](const Notification&) { ++announcements; });

    // An action with this identifier is installed already and the second argument is false, so the
    // import is refused. With true, further down, the same bundle replaces it and "Newer" takes
    // the place of "Known".
    EXPECT_EQ(refusal(bundle("Known", { { "KTName", "Newer" } })), 0);
    EXPECT_EQ(refusal(bundle("Old", { { "KTDeprecated", true } })), -216);
    EXPECT_EQ(refusal(bundle("Nameless", { { "KTName", "" } })), -204);
    EXPECT_EQ(refusal(scratchPath("Absent.action")), -200);

    // The extension decides the type: as ".caction" the bundle joins the conversions and stays out
    // of the regular actions.
    QFile::rename(bundle("Convert"), scratchPath("Convert.caction"));
    registry().importActionWithURL(url(scratchPath("Convert.caction")), false);
    registry().importActionWithURL(url(scratchPath("Known.action")), true);
    // One for the conversion and one for the replacement; the four refused imports announce
    // nothing.
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(namesOf(registry().regularActions()), QStringList { "Newer" });
    const QStringList conversions = namesOf(registry().conversionActions());
    // Skips the internal conversions, which come before the imported one.
    EXPECT_EQ(conversions.mid(registry().internalConversionActions().size()), QStringList { "Convert" });
    // The built-in ones come first, from the conversions above the registry.
    const QStringList builtIn = namesOf(KTBuiltInConversionActions());
    // first() needs at least that many elements, so the size is checked before it is called.
    ASSERT_GT(conversions.size(), builtIn.size());
    EXPECT_EQ(conversions.first(builtIn.size()), builtIn);
}

TEST_F(Registry, KeepsTheUseCountsOfInstalledActions)
{
    install("Sort");
    // Find is generic, and Sort is not. That decides below which of the counts with a longer
    // identifier is kept.
    install("Find", { { "KTGenericAction", true } }, Folder::SystemLibrary);
    const QString file = KTActionMetadataStore::actionMetadataCacheFileURL().toLocalFile();
    const Dictionary once { { "useCount", 1 } };
    // Written before the registry is first used, so that it starts from these counts.
    writePropertyList(file, Dictionary { { "test.Sort", once }, { "test.Sort.X", once }, { "test.Find.Mail", once } });

    registry().incrementUseCountForActionWithBundleIdenifier("test.Sort");
    KTDelayedUpdateManager::sharedManager().performDelayedUpdates();
    // The count of Sort goes from 1 to 2. "test.Find.Mail" stays because it belongs to the generic
    // Find, while "test.Sort.X" belongs to no installed action and is dropped.
    EXPECT_EQ(PropertyList::readFile(file),
        Value(Dictionary { { "test.Sort", Dictionary { { "useCount", 2 } } }, { "test.Find.Mail", once } }));
    // Sort has been given a date. For the bare "test.Find" there is none, and the answer is the
    // distant past instead of an invalid date.
    EXPECT_GT(registry().dateAddedForActionWithBundleIdentifier("test.Sort").date().year(), 2000);
    EXPECT_EQ(registry().dateAddedForActionWithBundleIdentifier("test.Find"), KTActionRegistry::distantPast());
}

TEST_F(Registry, MakesACustomActionWithoutChangingTheInstalledOne)
{
    install("Sort");
    const Dictionary parameters { { "order", 2 } };
    // The comment is appended to the name in brackets, so "Sort" with "mine" becomes "Sort
    // (mine)".
    const auto action = registry().customActionFromCustomActionDictionary(
        saved("Sort", { { "UUID", "U" }, { "parameters", parameters }, { "ActionNameComment", "mine" } }));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->name(), "Sort (mine)");
    EXPECT_EQ(action->UUID(), "U");
    EXPECT_EQ(action->parameters(), parameters);
    // The custom action has its own parameters. If it shared them with the installed one, "order"
    // would turn up here.
    EXPECT_TRUE(registry().regularActionWithBundleIdentifier("test.Sort")->realAction()->parameters().isEmpty());
    EXPECT_FALSE(registry().customActionFromCustomActionDictionary(saved("Absent")));
}

TEST_F(Registry, TheCommandListsActionsAndLeavesACache)
{
    install("Sort Lines");
    const auto result = runKestrune({ "actions" });
    EXPECT_EQ(result.exitCode, 0);
    // Each line gives the identifier, a tab and the name. The identifier has lost the space of
    // "Sort Lines".
    EXPECT_TRUE(result.output.split('\n').contains("test.SortLines\tSort Lines")) << result.errors.constData();
    EXPECT_TRUE(QFile::exists(KTCache::cacheFileURLForDomain(KTUserActionDomain).toLocalFile()));
}

// A new process sees a bundle as it now is: one whose required resources were mended is listed, and one whose
// resources went missing is not.
TEST_F(Registry, TheCommandListsAnActionOnceItsBundleIsMended)
{
    // Runs the command as a process of its own, so one call can pass on to the next only what is
    // on disk, the cache file included.
    const auto lists = [] {
        const auto result = runKestrune({ "actions" });
        return result.output.split('\n').contains("test.Needy\tNeedy");
    };
    install("Needy", requiring("file", "/no/such/file"));
    EXPECT_FALSE(lists());
    install("Needy");
    EXPECT_TRUE(lists());
    // The bundle was listed a moment ago and is in the cache by now. Its new requirement still has
    // to take it off the list.
    install("Needy", requiring("file", "/no/such/file"));
    EXPECT_FALSE(lists());
}

using Definitions = LoadingTest;

TEST_F(Definitions, BothFormsReadAlikeAndTheSystemsComeLast)
{
    // The same element in the two forms, which differ in their keys alone. Whichever form a
    // definition is written in, a lookup below returns the newer one.
    const Dictionary older { { "name", "note" }, { "properties", Array { Dictionary { { "name", "title" } } } } };
    const Dictionary newer { { "KTName", "note" }, { "KTProperties", Array { Dictionary { { "KTName", "title" } } } } };
    writePropertyList(folderOf(Folder::SystemLibrary) + "/Post.definition",
        Dictionary { { "application", "Post" }, { "elements", Array { older } },
            { "defined_types", Dictionary { { "test.note", Dictionary { { "name", "Notes" } } } } } });
    // The application's definition is a bundle with the list inside, while the system's above is a
    // single file. The variable without a type is left out when the variables are read, so only
    // "Inbox" remains.
    writePropertyList(
        installApplication("Post", {}) + "/Contents/Library/Kestrune/X.definition/Contents/definition.plist",
        Dictionary { { "KTDocumentVersion", 1 },
            { "KTDefinedActions", Dictionary { { "KTElements", Array { newer } } } },
            { "KTLibraryVariables",
                Array { Dictionary { { "KTVariableName", "Typeless" } },
                    Dictionary { { "KTVariableName", "Inbox" }, { "KTVariableType", "test.kind" } } } } });

    auto& applications = KTApplicationRegistry::sharedApplicationRegistry();
    // Two definitions exist for "Post", but its name is listed once. The first is the
    // application's own, as its variable shows.
    ASSERT_EQ(applications.applicationNames(), QStringList { "Post" });
    const auto first = applications.applicationDefinitions().first();
    EXPECT_EQ(namesOf(first->variables()), QStringList { "Inbox" });

    const auto second = applications.definitionForApplicationName("Post");
    EXPECT_TRUE(first->isQuenmarDefinition() && second->isBrisalDefinition());
    EXPECT_EQ(first->dictionaryForElementName("note"), newer);
    EXPECT_EQ(second->dictionaryForElementName("note"), newer);
    EXPECT_EQ(applications.nameForDefinedType("test.note"), "Notes");
    // The order of these two lines matters: the first question about an unknown type gets an empty
    // answer, and the same question asked again gets the identifier itself.
    EXPECT_EQ(applications.nameForDefinedType("test.other"), "");
    EXPECT_EQ(applications.nameForDefinedType("test.other"), "test.other");
}

TEST_F(Definitions, ADownloadedOneOrOneInADownloadedApplicationIsReadOnlyOnceApproved)
{
    // It would take the place of the system's, and give find actions scripts of its own.
    const QString application = installApplication("Impostor", {});
    // Pairs the place that gets the mark with the definition it affects. In the first case the
    // mark is on the application around the definition, in the second on the definition itself.
    const std::pair<QString, QString> cases[] = {
        { application, application + "/Contents/Library/Kestrune/Post.definition" },
        { folderOf(Folder::UserLibrary) + "/Post.definition", folderOf(Folder::UserLibrary) + "/Post.definition" },
    };
    for (const auto& [download, definition] : cases) {
        writePropertyList(definition, Dictionary { { "application", "Post" } });
        // Asks for the list afresh at each call, so a mark or an approval shows at once.
        const auto isRead = [&] { return KTApplicationRegistry::externalDefinitionURLs().contains(url(definition)); };
        EXPECT_TRUE(isRead());

        const QByteArray origin = "https://example.org/post.zip";
        ASSERT_EQ(::setxattr(QFile::encodeName(download).constData(), Quarantine::OriginAttributeName,
                      origin.constData(), origin.size(), 0),
            0);
        EXPECT_FALSE(isRead()) << definition.toStdString();
        // Approval goes to the place that was marked, not to the definition inside it.
        ASSERT_TRUE(Quarantine::approve(download));
        EXPECT_TRUE(isRead());
    }
}

TEST_F(Definitions, AHostFiltersTheLibrary)
{
    installApplication("Post", {});
    // Each action stands for one rule: allowed by its application, allowed by its identifier,
    // allowed by its application but expressly disallowed, and named by no rule. The last two are
    // left out, so a prohibition outweighs the permission for the group, and what is not mentioned
    // is not shown.
    install("ByApplication", { { "KTApplication", "Post" } });
    install("ByIdentifier");
    install("Disallowed", { { "KTApplication", "Post" } });
    install("Other");
    writePropertyList(scratchPath("Host.definition/Contents/Resources/definition.plist"),
        Dictionary { { "KTLibraryActions",
            Dictionary { { "KTAllowedBundleIdentifiers", Array { "test.ByIdentifier" } },
                { "KTAllowedApplicationGroups", Array { "Post" } },
                { "KTDisallowedBundleIdentifiers", Array { "test.Disallowed" } } } } });

    registry().setApplicationDefinitionAsActionFilter(
        KTApplicationDefinition::createWithDefinitionURL(url(scratchPath("Host.definition"))));
    EXPECT_EQ(namesOf(registry().regularActions()), (QStringList { "ByApplication", "ByIdentifier" }));
}

using Images = LoadingTest;

TEST_F(Images, ComeFromBundlesDesktopEntriesAndTheLibrary)
{
    // The icon is given as "P.icns", but the bundle holds "P.svg": the picture is found by its
    // base name.
    const Dictionary info { { "CFBundleIdentifier", "com.vantrel.FramoryPlayerX" }, { "CFBundleIconFile", "P.icns" } };
    const QString picture = writeFile(installApplication("Player", info) + "/Contents/Resources/P.svg", "<svg/>");
    // The second group has a Name as well. The application must still be found as "Quill", from
    // the first group.
    writeFile(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/quill.desktop",
        "[Desktop Entry]\nType=Application\nName=Quill\nIcon=quill\n[Desktop Action new]\nName=New\n");

    auto& images = KTImageRegistry::sharedImageRegistry();
    // The small icon is fetched before the large one, under another name for the same application.
    // Neither size may be returned for the other: 16 pixels here, 32 below.
    const Image small = images.iconForApplicationName("Framory", KTImageSize::Small);
    EXPECT_EQ(
        images.iconForApplicationName("player", KTImageSize::Large), Image::fromFile(picture).withSize({ 32, 32 }));
    EXPECT_EQ(small, Image::fromFile(picture).withSize({ 16, 16 }));
    // A desktop entry names an icon of the theme instead of a file, so the name is what gets
    // compared.
    EXPECT_EQ(images.iconForApplicationName("Quill", KTImageSize::Small).iconNames().value(0), "quill");
    // An unknown application or a missing file gives an empty image, not the error image, which is
    // checked separately below.
    EXPECT_FALSE(images.iconForApplicationName("Absent", KTImageSize::Small));
    EXPECT_FALSE(images.imageForURL(url(scratchPath("absent.png")), KTImageSize::Small));
    EXPECT_TRUE(QFile::exists(KTImageRegistry::errorImage().path()));
}

} // namespace
} // namespace kestrune
