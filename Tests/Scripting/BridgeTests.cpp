/*
 * Runs scripts and direct C++ calls against the Bookcase fixture and compares the answers with
 * what its four books and two shelves should give. The script tables pair a script body with the
 * source form of its result, or with the number of the error it should end in, and InTell wraps
 * each body in a tell block. Names, counts and dates expected here come from the table of books in
 * the fixture, so the two have to change together. Other tests hand object references from script
 * to script, stop a script that would never end, and address the application by four-character
 * codes.
 */
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/Locations.h"
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/ManualClock.h"

namespace kestrune {
namespace {

// The lower-case name still has to find the application, which results call "Bookcase".
constexpr char InTell[] = "tell application \"bookcase\"\n%1\nend tell";

class Bridge : public testing::Test {
    // Held as a member, so that the fixture folder stands in for the user's Applications folder
    // throughout each test.
    Subscription m_applications = Locations::replace(Folder::UserApplications, fixturePath("ScriptableApplications"));
};

TEST_F(Bridge, ScriptsPickElements)
{
    // Indexes start at 1 and count back from -1, so book -1 is "Ledger", the last of four, and
    // book 5 is an error. Ledger is on no shelf: the shelves hold 3 books against the
    // application's 4, and book 4 has 0 shelves. Setting a name fails with -10006 because the
    // fixture's books accept a change of author alone.
    expectOutcomes(
        {
            { "book 2", R"(book id 8 of application "Bookcase")" },
            { R"(name of {book -1, volume "owls", book id 7, first picture book, last book of shelf 1})",
                R"({"Ledger", "Owls", "Salt", "Owls", "Tides"})" },
            { "name of books 2 thru 3", R"({"Tides", "Owls"})" },
            { "{count of books, count of every book of shelves}", "{4, 3}" },
            { "page count of every book of shelf (get name of shelf 1)", "{320, 120}" },
            { "name of book of item 2 of shelves", R"({"Owls"})" },
            { "{class of book 3, binding of book 1, class of book 3 is picture book}",
                "{picture book, hard cover, true}" },
            { "class of every book of shelf 2", "{picture book}" },
            { "name of shelf of book 1", R"("Fiction")" },
            { "{count of every shelf of book 1, count of every shelf of book 4}", "{1, 0}" },
            { "tell shelf 2 to get {name, name of book 1}", R"({"Children", "Owls"})" },
            { "set author of book 1 to \"Bo\"\ntell book 2 to set author to \"Cy\"\nauthor of books of shelf 1",
                R"({"Bo", "Cy"})" },
            { "set name of book 1 to \"x\"", "error -10006" },
            { "book 5", "error -1728" },
            { "author of shelf 1", "error -1728" },
            { "tell shelf 2 to get book \"Salt\"", "error -1728" },
        },
        InTell);
}

TEST_F(Bridge, ScriptsFilterWithWhose)
{
    // The last date filter depends on the day this clock gives. Books 7 and 8 were finished on 14
    // and 10 May 2014 at 09:00 UTC, the others on the 1st and the 20th. So {7, 8} comes out only
    // if the script's midnight falls after 09:00 UTC on 13 May and no later than 09:00 UTC on 17
    // May.
    const ManualClock clock;
    expectOutcomes(
        {
            { R"(name of books whose author contains "A\"B")", R"({"Tides"})" },
            { "name of every book whose page count > 100 and binding is not hard cover", R"({"Tides", "Ledger"})" },
            { R"(name of books of shelf "Fiction" whose binding is "paperback")", R"({"Tides"})" },
            { R"(name of first book whose shelf is shelf "Children")", R"("Owls")" },
            { "name of books whose author is missing value", R"({"Ledger"})" },
            { "name of shelves whose (count of books) > 1", R"({"Fiction"})" },
            { "set author to \"Ada\"\nid of every book where its author is my author", "{7, 9}" },
            { "set today to (current date) - (time of (current date))\n"
              "id of books whose end date is greater than or equal to (today - 7 * days) and end date < (today + 24 * "
              "hours)",
                "{7, 8}" },
            { "books whose page count > 999", "{}" },
            { "first book whose page count > 999", "error -1728" },
        },
        InTell);
}

TEST_F(Bridge, ObjectsPassFromOneScriptToAnother)
{
    // The list of books and shelves is reduced to its type and bytes and rebuilt, so the second
    // script gets references that share nothing with the first one's run.
    const Descriptor found = Script(R"(tell application "Bookcase" to get books & shelves)").execute().value();
    const Descriptor received = Descriptor::fromData(found.type(), found.data()).value();
    // Owls drops out because it is on the other shelf, and Ledger because its 500 pages are not
    // below 400. A shelf has no page count, so asking for it raises an error, which the try block
    // swallows so that the loop goes on. Salt and Tides remain.
    EXPECT_EQ(outcomeOf(R"(on run (input)
            set foundItems to {}
            tell application "Bookcase"
                repeat with i from 1 to count of input
                    set currentItem to item i of input
                    try
                        if page count of currentItem < 400 and ((class of currentItem) as string) contains "book" ¬
                            and shelf of currentItem is shelf "Fiction" then copy currentItem to end of foundItems
                    end try
                end repeat
            end tell
            return name of foundItems
        end run)",
                  received),
        R"({"Salt", "Tides"})");

    // This reference names no application and gives the id as text, though the fixture's ids are
    // integers. Within a tell block it is looked up in that block's application; outside one there
    // is nothing to look it up in.
    const Descriptor unqualified = Descriptor::specifier("book", KeyForm::ID, Descriptor::plainText("9"));
    EXPECT_EQ(outcomeOf("on run (x)\ntell application \"Bookcase\" to name of x\nend", unqualified), R"("Owls")");
    EXPECT_EQ(outcomeOf("on run (x)\nname of x\nend", unqualified), "error -1728");
}

TEST_F(Bridge, LoadsCodeOnlyForARequestToAnInstalledApplication)
{
    // Loaded code belongs to the whole process. If an earlier test had already used the bookcase,
    // the check below that its code is not loaded would fail.
    if (!runsInAFreshProcess())
        return;
    const auto application = ScriptingApplication::withBundleIdentifier("test.Bookcase");
    ASSERT_TRUE(application);
    // Compiling "hard cover" takes the application's terms, yet nothing is asked of the
    // application itself, so its code must still be unloaded when that is checked below.
    EXPECT_EQ(outcomeOf(QString(InTell).arg("set x to hard cover\nclass of {x} is list")), "true");
    EXPECT_EQ(outcomeOf("tell application \"Nothing Here\" to get 1"), "error -600");

    // The path leads to a real bundle, but a reference that gives its application by path is
    // answered with -600, as if none were there, and must not load the code either.
    const Descriptor byPath = Descriptor::specifier("book", KeyForm::Index, Descriptor::integer(1),
        Descriptor::application(fixturePath("ScriptableApplications/Bookcase.app")));
    EXPECT_EQ(outcomeOf("on run (x)\nname of x\nend", byPath), "error -600");
    EXPECT_FALSE(BundleCode::isLoaded(*application->bundle()));

    // This is the first real request, so the code loads here. The check that it is not loaded has
    // to come before this line.
    EXPECT_TRUE(application->root().elements("book"));
    EXPECT_TRUE(BundleCode::isLoaded(*application->bundle()));
}

TEST_F(Bridge, TheSendHookAbandonsAWait)
{
    int asked = 0;
    Error error;
    // The fixture never finishes answering for the index of words, so only the hook can end this
    // script. It returns false 50 times and true on the 51st call. The try block must not catch
    // the resulting error -128, or the script would carry on and end without one.
    Script(QString(InTell).arg("try\nindex of words of book 1\nend try")).execute(&error, { {}, [&] {
                                                                                               return ++asked > 50;
                                                                                           } });
    EXPECT_EQ(error.code(), -128);

    // The hook went with its execution.
    EXPECT_TRUE(ScriptingApplication::withName("Bookcase")->root().elements("book"));
}

TEST_F(Bridge, ClientsAskByCode)
{
    const auto application = ScriptingApplication::withName("Bookcase");
    ASSERT_TRUE(application);
    const ScriptingObject owls
        = application->root().elementNamed("shlf", "Children").elementAtIndex("book", 1).get().value();
    // The element was asked for as "book" but reports its own, narrower class, "pbok".
    EXPECT_EQ(owls.classCode(), FourCharCode("pbok"));
    // The fixture's own specifier for a book has no container, so the application named here is
    // added on the way out.
    EXPECT_EQ(owls.qualifiedSpecifier().descriptorForKeyword(Keyword::From), Descriptor::application("Bookcase"));
    EXPECT_EQ(owls.propertyValue("pags"), Value(24));
    // The shelf arrives as an object that can itself be asked for elements. Children holds one
    // book, which must compare equal to the object the search began with.
    EXPECT_EQ(owls.propertyValue("shlf").as<ScriptingObject>().value().elements("book"), QList { owls });
    EXPECT_TRUE(owls.setProperty("auth", Descriptor::missingValue()));
    EXPECT_TRUE(owls.propertyValue("auth").isNil());

    // The fixture's root answers an event with whatever is under the keyword "echo", so the 3
    // shows that the parameter went there and back.
    Descriptor event = Descriptor::event("test", "echo");
    event.setDescriptor("echo", Descriptor::integer(3));
    EXPECT_EQ(application->root().sendEvent(event), Descriptor::integer(3));
}

TEST_F(Bridge, FailuresReachTheCallerAndTheDelegate)
{
    // Keeps the error codes in the order they arrive, so that one comparison at the end covers the
    // three failures.
    struct Delegate : ScriptingApplicationDelegate {
        QList<qint64> codes;
        void eventDidFail(const Descriptor&, const Error& error) override { codes.append(error.code()); }
    };
    const auto delegate = std::make_shared<Delegate>();
    const auto application = ScriptingApplication::withName("Bookcase");
    ASSERT_TRUE(application);
    application->setDelegate(delegate);

    Error error;
    EXPECT_FALSE(application->root().elementWithID("book", Descriptor::integer(99)).get(&error));
    EXPECT_EQ(error.description(), R"(Can't get book id 99 of application "Bookcase".)");
    // Plain text is no reference to an object, and it fails with the same -1728 as an id that does
    // not exist.
    EXPECT_FALSE(application->objectWithSpecifier(Descriptor::text("no specifier")).get());
    // With no "echo" parameter the fixture's root has nothing to return, and the event counts as
    // not handled: -1708.
    EXPECT_FALSE(application->root().sendEvent(Descriptor::event("test", "none")));
    EXPECT_THAT(delegate->codes, testing::ElementsAre(-1728, -1728, -1708));
}

} // namespace
} // namespace kestrune
