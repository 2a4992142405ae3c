/*
 * Checks how paths, preferences and bundle resources are found on this machine, and what is
 * refused. The tests steer the code through environment variables and files in the sandbox, then
 * compare the answers. Several look up shared objects by domain, identifier or path, so files are
 * written in a deliberate order: before the first lookup, or after it to imitate a change from
 * outside.
 */
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Support/Testing.h"

#include <QDir>

namespace kestrune {
namespace {

TEST(Locations, MapsKestrunesPathsOntoThisMachine)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(Locations::resolve("~/Library/Services"), home + "/.local/share/kestrune/Library/Services");
    // Caches have a place of their own, apart from the rest of the library folder.
    EXPECT_EQ(Locations::resolve("~/Library/Caches/a"), home + "/.cache/kestrune/a");
    EXPECT_EQ(Locations::resolve("/Library"), qEnvironmentVariable("KESTRUNE_LOCAL_ROOT") + "/Library");
    // The mapping goes by whole components, so a name that merely begins with "Library" is left
    // alone.
    EXPECT_EQ(Locations::resolve("/Libraryish"), "/Libraryish");
    EXPECT_EQ(Locations::resolve("~/Other"), home + "/Other");

    // The subscription is held in a variable so that the replacement is in force for the next
    // line.
    const Subscription moved = Locations::replace(Folder::System, "/moved");
    EXPECT_EQ(Locations::resolve("/System/Library/Kestrune"), "/moved/Library/Kestrune");
}

TEST(Locations, TheRuntimeFolderIsNeverALinkThatSomeonePlanted)
{
    // The link stands where the runtime folder would otherwise be, so the answer must be a folder
    // under the temporary path instead.
    QFile::link(scratchPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + "/kestrune");
    const QFileInfo folder(Locations::path(Folder::Runtime));
    EXPECT_EQ(folder.path(), QDir::tempPath());
    EXPECT_FALSE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther));
}

TEST(UserDefaults, SavesUnaskedAndKeepsWhatAnotherProcessWrote)
{
    const QString file = Locations::path(Folder::Preferences, "test.domain.plist");
    writePropertyList(file, Dictionary { { "removed", 1 } });
    UserDefaults& defaults = UserDefaults::forDomain("test.domain");
    // Written after the domain was opened, as another process might do. Saving must merge the
    // changes into this state, not write back what was read earlier.
    writePropertyList(file, Dictionary { { "removed", 1 }, { "theirs", 2 } });

    Array groups { Dictionary { { "name", "a" } } };
    defaults.set("groups", groups);
    // Setting an empty value removes the key.
    defaults.set("removed", {});
    // The defaults must hold the value as it was when set: emptying the local array may not empty
    // what is saved.
    groups.clear();

    // No save is requested. Serving events until the key turns up in the file is what shows that
    // one happens.
    ASSERT_TRUE(waitUntil([&] { return !PropertyList::readFile(file)["groups"].isNil(); }));
    EXPECT_EQ(PropertyList::readFile(file),
        (Dictionary { { "groups", Array { Dictionary { { "name", "a" } } } }, { "theirs", 2 } }));
}

TEST(Bundle, FindsTextsAndResourcesInTheUsersLanguageAndNothingOutsideItself)
{
    // Set before the bundle is first asked for. "de_AT" has no folder of its own here and is
    // served by de.lproj.
    qputenv("LANGUAGE", "de_AT:fr");
    const QString path = scratchPath("a.action");
    const QString resources = path + "/Contents/Resources";
    writePropertyList(path + "/Contents/Info.plist",
        Dictionary { { "CFBundleIdentifier", "a" }, { "KTName", "Sort" }, { "CFBundleExecutable", "../../../evil" } });
    writeFile(resources + "/de.lproj/InfoPlist.strings", R"(KTName = "Sortieren";)");
    writeFile(resources + "/en.lproj/InfoPlist.strings", R"(KTName = "Sort Lines";)");
    writeFile(resources + "/en.lproj/Localizable.strings", R"(key = "text";)");
    writeFile(resources + "/Icon.svg", "");
    // Three levels up from Resources is the scratch folder, so the path tried below names a file
    // that exists and must be refused for where it lies.
    writeFile(scratchPath("outside.txt"), "");

    const auto bundle = Bundle::atPath(path + '/');
    EXPECT_EQ(Bundle::withIdentifier("a"), bundle);
    EXPECT_EQ(bundle->infoValue("KTName"), "Sortieren");
    // The German folder has no Localizable.strings, so the text comes from the English one.
    EXPECT_EQ(bundle->localizedString("key"), "text");
    // A key without a text answers itself.
    EXPECT_EQ(bundle->localizedString("other"), "other");
    // An image is found by its base name even if its extension differs.
    EXPECT_EQ(bundle->pathForImageResource("Icon.tiff"), resources + "/Icon.svg");
    EXPECT_EQ(bundle->pathForResource("../../../outside", "txt"), "");
    EXPECT_EQ(bundle->executablePath(), "");

    // The first bundle object is still held here, yet a new lookup by the same path must see the
    // changed file.
    writePropertyList(path + "/Contents/Info.plist", Dictionary { { "CFBundleIdentifier", "replaced" } });
    EXPECT_EQ(Bundle::atPath(path)->identifier(), "replaced");
}

} // namespace
} // namespace kestrune
