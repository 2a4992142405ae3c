/*
 * Checks when an application placed in the user's Applications folder may be read, loaded and
 * found by name. Copies of the Bookcase fixture are installed under other names or beside the
 * original, and the folder that the code creates on loading shows whether any of it ran. That
 * evidence stays in the home folder, so the checks that nothing was loaded come before the
 * approval.
 */
#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Security/Quarantine.h"
#include "Tests/Scripting/ScriptTesting.h"

#include <QDir>

#include <filesystem>

#include <sys/xattr.h>

namespace kestrune {
namespace {

/// A copy of the scriptable fixture in the user's Applications folder, marked as a browser marks a download. Its
/// code leaves a folder "<name> loaded" in the user's home when it loads.
QString downloadedCopy(const QString& name)
{
    const QString path = Locations::path(Folder::UserApplications, name);
    // Copying creates the last folder of a path but not its parents, so the whole path is made
    // first.
    QDir().mkpath(path);
    std::filesystem::copy(fixturePath("ScriptableApplications/Bookcase.app").toStdString(), path.toStdString(),
        std::filesystem::copy_options::recursive);
    const QByteArray origin = "https://example.org/bookcase.zip";
    // The mark goes on the bundle's folder itself, not on the files inside. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(::setxattr(QFile::encodeName(path).constData(), Quarantine::OriginAttributeName, origin.constData(),
                  origin.size(), 0),
        0)
        << "The sandbox keeps no extended attributes.";
    return path;
}

// Drops the result and gives the error's wording, for failures that differ in their explanation.
QString messageOf(const QString& source)
{
    Error error;
    Script(source).executeEvent(Descriptor::runEvent(Descriptor::list()), &error);
    return error.description();
}

TEST(DownloadedApplication, IsAnsweredOnlyOnceApprovedAndTakesThePlaceOfNoOther)
{
    const QString shipped = fixturePath("ScriptableApplications/Bookcase.app");
    // The original counts as installed for all users, while both copies go into the user's own
    // folder. All three carry the identifier test.Bookcase, so the lookups below have to choose
    // between them.
    const Subscription local = Locations::replace(Folder::LocalApplications, Files::parent(shipped));
    const QString attic = downloadedCopy("Attic.app");
    const QString impostor = downloadedCopy("Bookcase.app");
    constexpr char askAttic[] = "tell application \"Attic\" to get name of shelf 1";

    EXPECT_TRUE(messageOf(askAttic).contains("was not loaded because")) << messageOf(askAttic).toStdString();
    // An unapproved application can still be found, but it offers no terms.
    ASSERT_TRUE(ApplicationModule::named("Attic"));
    EXPECT_TRUE(ApplicationModule::named("Attic")->dictionary().classes().isEmpty());
    EXPECT_EQ(Applications::withName("Bookcase")->path, shipped);
    EXPECT_EQ(Applications::withIdentifier("test.Bookcase")->path, shipped);
    EXPECT_FALSE(QDir::home().exists("Attic.app loaded"));

    // Approval covers this one bundle. The copy named Bookcase.app stays unapproved to the end,
    // which is why its code must still be unloaded in the last check.
    ASSERT_TRUE(Quarantine::approve(attic));
    EXPECT_EQ(outcomeOf(askAttic), R"("Fiction")");
    EXPECT_FALSE(ApplicationModule::named("Attic")->dictionary().classes().isEmpty());
    EXPECT_TRUE(QDir::home().exists("Attic.app loaded"));

    // The answer alone would not show which copy gave it, since both hold the same books; the two
    // checks after it do.
    EXPECT_EQ(outcomeOf("tell application \"Bookcase\" to get name of shelf 2"), R"("Children")");
    EXPECT_EQ(ApplicationModule::named("Bookcase")->bundle()->path(), shipped);
    EXPECT_FALSE(BundleCode::isLoaded(*Bundle::atPath(impostor)));
}

// This copy carries no download mark, so the refusal must come from the linked file and not from a
// missing approval.
TEST(DownloadedApplication, IsReadOnlyWithinItself)
{
    const QString path = Locations::path(Folder::UserApplications, "Porch.app");
    QDir().mkpath(path);
    std::filesystem::copy(fixturePath("ScriptableApplications/Bookcase.app").toStdString(), path.toStdString(),
        std::filesystem::copy_options::recursive);
    const QString terms = path + "/Contents/Resources/Scripting.plist";
    const QString outside = scratchPath("Scripting.plist");
    ASSERT_TRUE(QFile::rename(terms, outside));
    // The terms are unchanged and can still be read through the link. What has changed is that
    // they now lie outside the bundle, and that alone has to make the application count as
    // damaged.
    ASSERT_TRUE(QFile::link(outside, terms));

    EXPECT_TRUE(ApplicationModule::named("Porch")->dictionary().classes().isEmpty());
    EXPECT_TRUE(messageOf("tell application \"Porch\" to get name of shelf 1").contains("damaged"));
    EXPECT_FALSE(QDir::home().exists("Porch.app loaded"));
}

} // namespace
} // namespace kestrune
