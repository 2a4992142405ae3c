/*
 * Scripts ask a note-keeping test application for its objects, and the tests compare the answers,
 * as source text, with the notes that were written. SetUp installs a copy of the application
 * bundle and fills a scratch Documents folder, to which the Documents location is redirected while
 * a test lives. Log records show which requests read file contents. Further tests cover which
 * paths count as notes, what an absent folder or a damaged file gives, and that the registry finds
 * the application's definition.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Scripting/ScriptTesting.h"

#include <filesystem>

namespace kestrune {
namespace {

/// The test application, where scripts find it, with notes in a Documents folder of the test's own.
class StoreApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parent folder has to exist first: a recursive copy creates the bundle's own folder
        // but not the folders above it.
        const QString installed = Locations::path(Folder::UserApplications, "Notebook.app");
        Files::createFolder(Files::parent(installed));
        std::filesystem::copy(fixturePath("Notebook.app").toStdString(), installed.toStdString(),
            std::filesystem::copy_options::recursive);
        writeFile(note("Home/shopping.txt"), "milk, eggs");
        writeFile(note("Home/chores.todo.txt"), "[x] dishes");
        writeFile(note("Work/plan.todo.txt"), "[ ] slides");
        writeFile(note("readme.txt"), "no milk here?");
        // These two hold the word that the tests search for, so a hidden folder or file listed by
        // mistake would show up in the results and in the counts.
        writeFile(note(".hidden/secret.txt"), "milk");
        writeFile(note("Home/.draft.txt"), "milk");
    }

    static QString note(const QString& relativePath) { return scratchPath("Documents/" + relativePath); }

    static qsizetype readings(const CapturedLog& log)
    {
        const auto records = log.records();
        return std::ranges::count_if(
            records, [](const Log::Record& record) { return record.message.startsWith("Reading"); });
    }

    // The redirection ends with the fixture. As a member it is in place before SetUp writes the
    // first note.
    Subscription m_documents = Locations::replace(Folder::Documents, scratchPath("Documents"));
};

const QString InNotebook = R"(tell application "Notebook" to %1)";

TEST_F(StoreApplicationTest, NoSpecifierNamesAnApplicationByItsPath)
{
    // A specifier comes from documents, drops and scripts: an application named by a path would have the code of any
    // bundle loaded merely to name or picture the object.
    const QString elsewhere = scratchPath("Downloads/Notebook.app");
    Files::createFolder(elsewhere);
    std::filesystem::copy(
        fixturePath("Notebook.app").toStdString(), elsewhere.toStdString(), std::filesystem::copy_options::recursive);
    const auto noteIn = [&](const Descriptor& application) {
        return Descriptor::specifier("note", KeyForm::ID, Descriptor::text(note("readme.txt")), application);
    };
    const Descriptor byName = Descriptor::specifier(ClassCode::Application, KeyForm::Name, Descriptor::text(elsewhere));

    // The same note is named by its title through the installed application, but not when the
    // application is given by a path, whether directly or in a name specifier.
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(noteIn(Descriptor::application("Notebook"))), "readme");
    EXPECT_EQ(applicationName(noteIn(Descriptor::application(elsewhere))), "");
    for (const Descriptor& specifier : { noteIn(Descriptor::application(elsewhere)), noteIn(byName) })
        EXPECT_NE(_kt_humanReadableNameWithDelimiter(specifier), "readme") << qPrintable(specifier.sourceForm());
}

TEST_F(StoreApplicationTest, ReadsWhatAPropertyNeedsOnceUntilTheFileChanges)
{
    const CapturedLog log;
    EXPECT_EQ(outcomeOf(InNotebook.arg("name of every note")), R"({"chores", "shopping", "readme", "plan"})");
    EXPECT_EQ(readings(log), 0);

    const QString milky = InNotebook.arg(R"(name of notes whose text contains "milk")");
    EXPECT_EQ(outcomeOf(milky), R"({"shopping", "readme"})");
    // One reading for each of the four visible notes; asking again adds none. After one file is
    // rewritten the total is 4 + 1 = 5, so the other three were not read again.
    EXPECT_EQ(readings(log), 4);
    EXPECT_EQ(outcomeOf(milky), R"({"shopping", "readme"})");
    EXPECT_EQ(readings(log), 4);

    writeFile(note("Work/plan.todo.txt"), "[ ] buy milk");
    EXPECT_EQ(outcomeOf(milky), R"({"shopping", "readme", "plan"})");
    EXPECT_EQ(readings(log), 5);
}

TEST_F(StoreApplicationTest, ListsAClassWithItsKinds)
{
    const QString outside = scratchPath("outside.txt");
    writeFile(outside, "x");
    const QString byID = InNotebook.arg("name of note id \"%1\"");
    EXPECT_EQ(outcomeOf(byID.arg(note("Work/plan.todo.txt"))), R"("plan")");
    EXPECT_EQ(outcomeOf(byID.arg(note("Home/../readme.txt"))), R"("readme")");
    for (const QString& unlisted : { outside, note("Home/.draft.txt"), note("Home/none.txt"), note("Home") })
        EXPECT_EQ(outcomeOf(byID.arg(unlisted)), "error -1728") << unlisted.toStdString();

    expectOutcomes(
        {
            { "count of every note", "4" },
            { "name of every task note", R"({"chores", "plan"})" },
            { "name of every note of notebook \"Home\"", R"({"chores", "shopping"})" },
            { "name of task notes of notebook \"Home\"", R"({"chores"})" },
            { "done of every task note", "{true, false}" },
            { "class of note 1", "task note" },
            { "class of note 2", "note" },
            { "name of notebooks", R"({"Home", "Work"})" },
            { "done of note \"shopping\"", "error -1728" },
            { "every notebook of note 1", "error -1728" },
            { "set text of note 1 to \"\"", "error -10006" },
        },
        InNotebook);
}

TEST_F(StoreApplicationTest, AMissingFolderIsEmpty)
{
    // This replaces the fixture's own redirection with a folder that is never created.
    const Subscription missing = Locations::replace(Folder::Documents, scratchPath("none"));
    expectOutcomes({ { "count of every note", "0" }, { "every notebook", "{}" } }, InNotebook);
}

TEST_F(StoreApplicationTest, ADamagedFileIsLoggedOnceAndReadsAsUnset)
{
    // The length is given because the text holds a null byte, at which a plain C string would end.
    writeFile(note("Work/broken.txt"), QByteArray("a\0b", 3));
    const CapturedLog log;
    const QString texts = InNotebook.arg("text of every note of notebook \"Work\"");
    EXPECT_EQ(outcomeOf(texts), R"({missing value, "[ ] slides"})");
    EXPECT_EQ(outcomeOf(texts), R"({missing value, "[ ] slides"})");
    const auto records = log.records();
    EXPECT_EQ(
        std::ranges::count_if(records, [](const Log::Record& record) { return record.message.contains("damaged"); }),
        1);
}

TEST_F(StoreApplicationTest, ItsDefinitionIsFoundWithIt)
{
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Notebook");
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->elements().size(), 1);
    EXPECT_TRUE(definition->scripts().containsKey("find items"));
}

} // namespace
} // namespace kestrune
