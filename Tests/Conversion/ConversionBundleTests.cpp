/*
 * Writes conversion bundles into the user's library folder and checks that the engine loads, lists
 * and runs them. Such a bundle holds only an Info.plist that names a library class, so a test
 * varies the plist and watches what the action loader, the shared converter or the registry makes
 * of it. Bundles have to be on disk before the shared object is asked about them. The last test
 * copies in a complete example bundle and runs it between two workflow actions.
 */
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Platform/System/Locations.h"
#include "Tests/Running/RunTesting.h"

#include "Tests/Conversion/ConversionTesting.h"
#include <filesystem>

namespace kestrune {

namespace {

constexpr char Words[] = "org.example.words";

/// A conversion bundle without code of its own, whose principal class is one of the library's.
QString writeConversionBundle(const QString& name, const QString& principalClass, const Dictionary& more = {})
{
    // The identifier drops the spaces of the name, so "Words to Files" becomes
    // org.example.WordstoFiles, while KTName keeps them for the checks on names and log messages.
    Dictionary info { { "CFBundleIdentifier", "org.example." + QString(name).remove(' ') },
        { "CFBundleVersion", "1.0" }, { "NSPrincipalClass", principalClass }, { "KTName", name } };
    info.addEntries(more);
    const QString path = Locations::path(Folder::UserLibrary, "Kestrune/" + name + ".caction");
    writePropertyList(path + "/Contents/Info.plist", info);
    return path;
}

} // namespace

TEST(ConversionBundles, NameTheLibrarysConversionClasses)
{
    for (const char* className : { "KTConvertPathToAlias", "KTConvertStringToVantrelScriptObject", "KTEmptyConversion",
             "KTConvertEventKitCalendarToEventKitEvent", "KTConvertEventKitObjectToHoravelObject" }) {
        Error error;
        const auto action = KTActionLoader::sharedActionLoader().actionWithURL(
            QUrl::fromLocalFile(writeConversionBundle(className, className)), &error);
        ASSERT_TRUE(action) << className << ": " << error;
        EXPECT_EQ(action->className(), className);
        EXPECT_EQ(action->name(), className);
    }
}

TEST(ConversionBundles, ReuseALibraryClassWithTypesOfTheirOwn)
{
    writeConversionBundle("Words to Files", "KTConvertStringToPath",
        { { "KTAccepts", typeDictionary({ Words }) }, { "KTProvides", typeDictionary({ TypeId::CocoaPath }) } });
    // Of the two paths converted below, only this one exists. The missing one has to drop out of
    // the result, which shows that the class really ran.
    const QString file = scratchFile("notes.txt");

    const auto conversion = KTConverter::sharedConverter().conversionFromUTI(Words, TypeId::CocoaPath);
    // This is an assertion that stops the test, because first() on the next line needs a path that
    // isn't empty.
    ASSERT_EQ(conversion->preferredPath().size(), 1);
    EXPECT_EQ(conversion->preferredPath().first()->name(), "Words to Files");
    EXPECT_EQ(
        KTConverter::sharedConverter().convertValue(Array { file, scratchPath("missing") }, Words, TypeId::CocoaPath),
        Value(Array { file }));
}

TEST(ConversionBundles, OneThatTakesNoContainerIsToldOfByName)
{
    // This KTAccepts lists its types but names no container. The bundle after it differs by naming
    // one, so the log may mention the first and must stay silent about the second.
    writeConversionBundle("Loose Words", "KTConvertStringToPath",
        { { "KTAccepts", Dictionary { { "Types", Array { Words } } } },
            { "KTProvides", typeDictionary({ TypeId::CocoaPath }) } });
    writeConversionBundle("Listed Words", "KTConvertStringToPath",
        { { "KTAccepts", typeDictionary({ Words }, KTSingleContainer) },
            { "KTProvides", typeDictionary({ TypeId::CocoaPath }) } });
    const CapturedLog log;
    KTActionRegistry::sharedActionRegistry().conversionActions();
    EXPECT_TRUE(log.contains("The conversion action Loose Words accepts no container"));
    EXPECT_FALSE(log.contains("Listed Words"));
}

TEST(ConversionBundles, TheExampleTakesAnActionsFileNamesToTheNext)
{
    const QString library = Locations::path(Folder::UserLibrary, "Kestrune/File Names to Files.caction");
    // The recursive copy creates only the last folder of its target, so the parent has to exist
    // first.
    std::filesystem::create_directories(Locations::path(Folder::UserLibrary, "Kestrune").toStdString());
    std::filesystem::copy(examplePath("File Names to Files.caction").toStdString(), library.toStdString(),
        std::filesystem::copy_options::recursive);
    const QString file = scratchFile("notes.txt");

    const auto names
        = TestAction::create({ .name = "Names", .provides = { "org.example.file-name" } }, [&](const Value&) {
              return Array { file, scratchPath("missing") };
          });
    const auto files = TestAction::create({ .name = "Files", .accepts = { TypeId::CocoaPath } });
    const TestRun run({ names, files });
    run.runToEnd();
    // The names pass through the installed conversion on their way, so the second action receives
    // the existing file alone.
    EXPECT_EQ(files->inputs(), QList<Value> { Array { file } });
}

} // namespace kestrune
