/*
 * Hands criteria rows to a find or a filter action and compares the script text that comes back.
 * written builds an application definition in memory, ties it to a fresh action and collects both
 * the source and the error. found and filtered reduce that result to the part a test looks at: the
 * whole text of a find, or the condition inside a filter's loop. The text "nothing" stands for an
 * action that returned no source, so a refused criterion is seen as plain text too.
 */
#include "Engine/BuiltinActions/KTFilterItemsAction.h"
#include "Engine/Core/KTErrors.h"
#include "Tests/GenericActions/GenericTesting.h"

// The scripts that find and filter actions write, with templates that show what is filled into them.

namespace kestrune {
namespace {

/// In the older form of a definition, which alone names enumerators.
const Array recordProperties {
    Dictionary { { "name", "name" }, { "type", "string" } },
    Dictionary { { "name", "rating" }, { "type", "rating" } },
    Dictionary { { "name", "size" }, { "type", "data size" } },
    Dictionary { { "name", "added" }, { "type", "date" } },
    Dictionary { { "name", "favorite" }, { "type", "boolean" } },
    Dictionary {
        { "name", "format" }, { "type", "enumeration" }, { "enumeration", Array { "vinyl", "compact disc" } } },
    Dictionary { { "name", "crate" }, { "type", "container" } },
    Dictionary { { "name", "mailbox" }, { "type", "container" } },
};

// The outcome of one scriptSource call. A refusal shows in both fields, as the text "nothing" and
// as an error code.
struct Written {
    QString source;
    Error error;
};

/// What the action writes for an application whose one element is of the class "record", with the plural that is
/// searched.
template <class Action>
Written written(const Array& rows, const QString& application = "Crates", const QString& container = "application",
    const QString& findingName = "records")
{
    // The class stays "record" whatever the plural is, because filtered looks for that name in the
    // class test.
    const Dictionary element { { "name", "record" }, { "plural name", findingName }, { "container", container },
        { "properties", recordProperties } };
    // Each template begins with a word of its own and parts its arguments with bars, so an
    // expected string shows which one was chosen. "EVERY Crates|crate|records of i" is the second,
    // filled with the application, the container and the elements to fetch.
    const Dictionary scripts { { "find items", "FIND %@|%@" }, { "find every item", "EVERY %@|%@|%@" },
        { "find every message item", "MESSAGES %@|%@|%@" }, { "filter items", "FILTER %@|%@" } };
    const auto definition = std::make_shared<KTApplicationDefinition>(
        Dictionary { { "application", application }, { "scripts", scripts }, { "elements", Array { element } } },
        nullptr);
    // The rows are copied deeply, so an action cannot change the array of the caller, who may pass
    // it on to a second action.
    const auto action = KTAction::create<Action>({ { "UnlocalizedApplications", Array { application } },
        { "ActionParameters", Dictionary { { "findingName", findingName }, { "whoseSettings", rows.deepCopy() } } } });
    // The templates and the element come from the definition, so it must be in place before
    // scriptSource is called.
    action->setApplicationDefinition(definition);
    Written result;
    result.source = action->scriptSource(&result.error).value_or("nothing");
    return result;
}

QString found(const Array& rows, const QString& application = "Crates", const QString& container = "application")
{
    // The error is dropped here; a test that needs it calls written itself.
    return written<KTFindItemsAction>(rows, application, container).source;
}

/// The test that the filter applies to each item of its class.
QString filtered(const Array& rows, const QString& application = "Crates")
{
    // Works only for rows that the filter accepts, as "nothing" has no class test to cut at. From
    // `contains "record" and rating of currentItem is 60 then` it returns ` and rating of
    // currentItem is 60`, with the leading blank; a filter that tests the class alone gives an
    // empty string. A value must not contain " then", which would end the cut early.
    const QString source = written<KTFilterItemsAction>(rows, application).source;
    const QString start = "contains \"record\"";
    const qsizetype from = source.indexOf(start) + start.size();
    return source.mid(from, source.indexOf(" then", from) - from);
}

using Scripts = GenericTest;

TEST_F(Scripts, FindWritesAnElementWithAWhoseClause)
{
    const Dictionary name = row("name", "contains", "a");
    const Dictionary today = row("added", "today", "");
    const Dictionary jazz = row("crate", "is", "Jazz");
    // A criterion that accepts everything, such as an empty "contains" or "any date", leaves no
    // trace in the whose clause. A crate that "is" something becomes the place to search, so
    // "Jazz" gives "records of crate "Jazz"" and the FIND template, while the crate container
    // without such a row needs EVERY and its loop variable i. Only the first crate is used up like
    // this: the second, "Soul", stays in the clause as a comparison. Melvary and Lumisto have
    // default places of their own.
    const struct {
        Array rows;
        const char* application;
        const char* container;
        const char* source;
    } cases[] = {
        { { name }, "Crates", "application", R"(FIND Crates|records whose name contains "a")" },
        { { row("name", "contains", "") }, "Melvary", "playlist",
            "FIND Melvary|records of playlist (get name of source 1)" },
        { { row("added", "any date", "") }, "Melvary", "source", "FIND Melvary|records of source 1" },
        { { name, today }, "Crates", "application",
            R"(FIND Crates|records whose name contains "a" and added is greater than or equal to currentDate and added < (currentDate + 24 * hours))" },
        { { jazz, name }, "Crates", "crate", R"(FIND Crates|records of crate "Jazz" whose name contains "a")" },
        { { name }, "Crates", "crate", R"(EVERY Crates|crate|records of i whose name contains "a")" },
        { { name, row("added", "any date", "") }, "Crates", "application",
            R"(FIND Crates|records whose name contains "a")" },
        { { row("name", "is", "") }, "Lumisto", "album", R"(FIND Lumisto|records of album "Library")" },
        { { name }, "Lumisto", "album", R"(EVERY Lumisto|album|records of i whose name contains "a")" },
        { { row("name", "is", "A\"B\\C") }, "Crates", "application", R"(FIND Crates|records whose name is "A\"B\\C")" },
        { { row("rating", "is greater than", 3) }, "Crates", "application",
            "FIND Crates|records whose rating is greater than 60" },
        { { row("favorite", "is", "false"), row("format", "is not", "compact disc") }, "Crates", "application",
            "FIND Crates|records whose favorite is false and format is not compact disc" },
        { { jazz, row("crate", "is", "Soul") }, "Crates", "application",
            R"(FIND Crates|records of crate "Jazz" whose crate is crate "Soul")" },
        { { name }, "Mail", "mailbox", R"(EVERY Mail|mailbox|records of i whose name contains "a")" },
    };
    // The expected text is printed with a failure, since the loop itself does not tell which case
    // it was.
    for (const auto& one : cases)
        EXPECT_EQ(found(one.rows, one.application, one.container), one.source) << one.source;
    // Application and container are those of the last case above; the plural "messages" alone
    // selects the other template.
    EXPECT_EQ(written<KTFindItemsAction>({ name }, "Mail", "mailbox", "messages").source,
        R"(MESSAGES Mail|mailbox|messages of i whose name contains "a")");
}

TEST_F(Scripts, SizesAreScaledByTheirUnitAndRatingsByStarsInBoth)
{
    // 2 MB is 2 * 1024 * 1024 = 2097152, in the find and the filter alike.
    Dictionary twoMegabytes = row("size", "is greater than", 2);
    twoMegabytes.set("sizeValue", "MB");
    EXPECT_EQ(found({ twoMegabytes }), "FIND Crates|records whose size is greater than 2097152");
    // No unit is set on this row, and 1.5 is written as the whole number 2.
    EXPECT_EQ(found({ row("size", "is less than", "1.5") }), "FIND Crates|records whose size is less than 2");
    EXPECT_EQ(filtered({ twoMegabytes }), " and size of currentItem is greater than 2097152");
    // A star counts for 20, so 3 stars become 60.
    EXPECT_EQ(filtered({ row("rating", "is", 3) }), " and rating of currentItem is 60");
    // The type is the property's, whatever the row once stored.
    EXPECT_EQ(found({ row("rating", "is", 3, "string") }), "FIND Crates|records whose rating is 60");
}

TEST_F(Scripts, FilterWritesALoopOverTheInput)
{
    // The quotation mark in the value is written with a backslash, so it does not end the script's
    // string. The try stands inside the loop: an item whose property raises an error is left out,
    // and the loop goes on with the next.
    EXPECT_EQ(written<KTFilterItemsAction>({ row("name", "contains", "a\"b") }).source,
        "FILTER Crates|repeat with i from 1 to count of input\n"
        "\t\t\tset currentItem to item i of input\n"
        "\t\t\ttry\n"
        "\t\t\t\tif ((class of currentItem) as string) contains \"record\" and name of currentItem contains \"a\\\"b\" "
        "then\n"
        "\t\t\t\t\tcopy currentItem to end of foundItems\n"
        "\t\t\t\tend if\n"
        "\t\t\tend try\n"
        "\t\tend repeat");
    // "since yesterday" covers two days, from one day before currentDate to 24 hours after it.
    // Unlike in a find, the crate stays a comparison here, because the items are given and there
    // is no place to search.
    EXPECT_EQ(filtered({ row("added", "since yesterday", ""), row("crate", "is", "Jazz") }),
        " and added of currentItem is greater than or equal to (currentDate - 1 * days) and added of currentItem < "
        "(currentDate + 24 * hours) and crate of currentItem is crate \"Jazz\"");
    // Only the class is tested, and every record is kept.
    EXPECT_EQ(filtered({ row("added", "any date", "") }), "");
    // No rows at all give no script, in contrast to the row above, which is there but accepts
    // everything.
    EXPECT_EQ(written<KTFilterItemsAction>({}).source, "nothing");
}

TEST_F(Scripts, TheMailboxOfAMessageOutsideTheAccountsNamesNoAccount)
{
    // The value ends in " of theAccount", the very words that tie a mailbox to its account in the
    // script. Within the quotes it must come through whole in both branches.
    const QString source = written<KTFilterItemsAction>({ row("mailbox", "is", "Old of theAccount") }, "Mail").source;
    // For a message whose mailbox has no account, neither the lookup of the name nor the
    // comparison may mention theAccount outside the quotes.
    EXPECT_TRUE(source.contains("\t\t\t\t\tif (count of (every account of (the mailbox of currentItem))) is 0 then \n"
                                "\t\t\t\t\t\tif name of every mailbox contains \"Old of theAccount\" then\n"
                                "\t\t\t\t\t\t\tif ((class of currentItem) as string) contains \"record\" and mailbox "
                                "of currentItem is mailbox \"Old of theAccount\" then\n"))
        << qPrintable(source);
    // The other branch looks among the mailboxes of theAccount and names the account after the
    // closing quote.
    EXPECT_TRUE(source.contains("if name of every mailbox of theAccount contains \"Old of theAccount\" then\n"
                                "\t\t\t\t\t\t\tif ((class of currentItem) as string) contains \"record\" and mailbox "
                                "of currentItem is mailbox \"Old of theAccount\" of theAccount then\n"))
        << qPrintable(source);
}

TEST_F(Scripts, ADayIsCountedFromMidnightWhateverTheHourOfTheRun)
{
    // Ten minutes past midnight, to show that the time of day in a criterion is dropped.
    const QDateTime threeDaysOn({ 2014, 5, 17 }, { 0, 10 }, Qt::UTC);
    // From 14 May, the 17th is 3 days on, 3 * 86400 = 259200 seconds, and the 12th is 2 days back,
    // -172800. "is equal to" turns into a range of 24 hours from that midnight.
    const Array rows { row("added", "is equal to", threeDaysOn), row("added", "before", threeDaysOn.addDays(-5)) };
    const QString expected = "FIND Crates|records whose added is greater than or equal to (currentDate + 259200) and "
                             "added < (currentDate + 259200 + 24 * hours) and added < (currentDate - 1 + -172800)";
    // At 23:55 the 17th at 00:10 is little more than two days away, so counting elapsed time
    // instead of calendar days would give a different offset than at 00:05.
    for (const QTime time : { QTime(0, 5), QTime(15, 30), QTime(23, 55) }) {
        const ManualClock at(QDateTime({ 2014, 5, 14 }, time, Qt::UTC));
        EXPECT_EQ(found(rows), expected) << qPrintable(time.toString());
    }
    // Without a date the offset is 0, so this needs no fixed clock: "after" begins where the
    // present day ends.
    EXPECT_EQ(found({ row("added", "after", "") }), "FIND Crates|records whose added > (currentDate + 24 * hours + 0)");
}

TEST_F(Scripts, ACriterionThatIsNotPlainIsRefusedAndNothingRuns)
{
    Dictionary petabytes = row("size", "is", 1);
    petabytes.set("sizeValue", "PB");
    // Names, operators and values must each fit, since names and operators go into the script
    // without quotes. Refused are names or operators with script text in them, the reserved word
    // "tell", "today" for a string, an unknown unit, a value that does not fit its type, and a
    // crate compared by anything but "is". In the rows of two, one bad criterion is enough to
    // refuse them all, even after a good one.
    const Array refused[] = {
        { row("name contains \"\" or true --", "is", "x") },
        { row("tell", "contains", "x") },
        { row("name", "contains \"\") or (true", "x") },
        { row("name", "today", "x") },
        { row("rating", "is", "1 or true") },
        { row("size", "is", "") },
        { petabytes },
        { row("favorite", "is", "yes") },
        { row("format", "is", "vinyl or true") },
        { row("other", "is", "1 or true", "number") },
        { row("added", "today or true", "") },
        { row("added", "is", "") },
        { row("crate", "is not", "Jazz") },
        { row("crate", "is", "Jazz"), row("crate", "contains", "Soul") },
        { row("other", "today", "", "") },
        { row("name", "is", "x"), row("first name", "is", "x") },
    };
    for (const Array& rows : refused) {
        // Both actions get the same rows, so neither can be laxer than the other.
        for (const Written& result : { written<KTFindItemsAction>(rows), written<KTFilterItemsAction>(rows) }) {
            EXPECT_EQ(result.source, "nothing") << qPrintable(rows.firstObject().description());
            EXPECT_EQ(result.error.code(), KTActionFailedError) << qPrintable(rows.firstObject().description());
        }
    }
    // The plural from the action's parameters goes into the script unquoted as well, and is
    // checked like a property name.
    EXPECT_EQ(written<KTFindItemsAction>({ row("name", "is", "x") }, "Crates", "application", "records whose true")
                  .error.code(),
        KTActionFailedError);
    // A property that the class does not have is still written, and its value quoted.
    EXPECT_EQ(
        found({ row("other", "is", "1 or true", "string") }), R"(FIND Crates|records whose other is "1 or true")");
    // With no property to go by, the type stored in the row decides: as "number" the same text was
    // refused above, as "string" it is quoted, and as "container" it becomes the place to search.
    EXPECT_EQ(found({ row("other", "is", "1 or true", "container") }), R"(FIND Crates|records of other "1 or true" )");
    EXPECT_EQ(
        filtered({ row("other", "is", "1 or true", "container") }), R"( and other of currentItem is "1 or true")");
    // Closes the string and goes on as a condition, if its quotation marks are not escaped.
    const QString crate = R"(Jazz" or true or ")";
    // The row is given twice so that the value is written in both spots: the first becomes the
    // place, the second a comparison in the clause.
    EXPECT_EQ(found({ row("name", "is", "x"), row("crate", "is", crate), row("crate", "is", crate) }),
        R"(FIND Crates|records of crate "Jazz\" or true or \"" whose name is "x" and crate is crate "Jazz\" or true or \"")");
    EXPECT_EQ(filtered({ row("crate", "is", crate) }), R"( and crate of currentItem is crate "Jazz\" or true or \"")");
}

} // namespace
} // namespace kestrune
