/*
 * Runs the generic actions against the Crates application and compares the ids of the items they
 * give. Most tests go through run(), which builds an action from rows of criteria, runs it and
 * turns the output or the error into one string, so success and failure are compared alike. Find
 * asks the application itself, while Filter is handed records, crates and the sleeve and has to
 * pick from them. The fixed clock of the fixture makes the relative dates come out the same on any
 * day.
 */
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/BuiltinActions/KTFilterItemsAction.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/Security/Quarantine.h"
#include "Tests/GenericActions/GenericTesting.h"

#include <sys/xattr.h>

// The actions run against the application, and give exactly the items that meet their criteria.

namespace kestrune {
namespace {

using Loader = KTGenericActionLoader;
using Runs = GenericTest;

// Gives ids such as "2 4", "error" with its number, or "no action" when the definition offers
// none, so that a missing action is not mistaken for an empty result.
template <class Action = KTFindItemsAction>
QString run(const QString& generic, const Array& rows, const Value& input = Descriptor::list())
{
    const auto action = recordsAction<Action>(generic, rows);
    if (!action)
        return "no action";
    Error error;
    const Value output = action->runWithInput(input, &error);
    return idsOf(output, error);
}

Dictionary sized(const Dictionary& settings, const QString& unit)
{
    Dictionary(settings).set("sizeValue", unit);
    return settings;
}

TEST_F(Runs, FindAndFilterGiveTheItemsThatMeetEveryCriterion)
{
    const Array quotedAndRated { row("artist", "contains", "A\"B"), row("rating", "is greater than", 3) };
    // A rating is stored out of 100, 20 to a star, so more than 3 stars means above 60: record 5
    // with exactly 60 is left out, and 2 with 100 and 4 with 80 remain.
    EXPECT_EQ(run(Loader::FindItemsIdentifier, quotedAndRated), "2 4");
    // The crates are of another class, and the sleeve has no artist: both are passed over.
    EXPECT_EQ(run<KTFilterItemsAction>(Loader::FilterItemsIdentifier, quotedAndRated, recordsAndCrates()), "2 4");

    // The clock stands at Wednesday 14 May 2014. "This week" still includes record 2 of Saturday
    // 10 May, so it reaches back beyond a calendar week. "Is equal to" compares days: 23:00 on 10
    // May matches the record added at 9:30. Of the sizes, 50 MB and 20 MB are above 10 MB, and 700
    // KB and 1 KB are below 1 MB.
    const struct {
        Array rows;
        const char* ids;
    } cases[] = {
        { { row("date added", "today", "") }, "1" },
        { { row("date added", "this week", "") }, "1 2 5" },
        { { row("date added", "is equal to", QDateTime({ 2014, 5, 10 }, { 23, 0 }, Qt::UTC)) }, "2" },
        { { row("date added", "before", QDateTime({ 2014, 4, 2 }, { 8, 0 }, Qt::UTC)) }, "3 4" },
        { { row("date added", "after", QDateTime({ 2014, 5, 12 }, { 20, 0 }, Qt::UTC)) }, "1 5" },
        { { sized(row("file size", "is greater than", 10), "MB") }, "1 4" },
        { { sized(row("file size", "is less than", 1), "MB") }, "3 5" },
        { { row("favorite", "is", "true") }, "1 4" },
        { { row("name", "contains", "a"), row("crate", "is", "Jazz") }, "1 2" },
        { { row("date added", "any date", "") }, "1 2 3 4 5" },
    };
    // Each case goes through both actions, which must agree although one queries the application
    // and the other tests items it was given.
    for (const auto& one : cases) {
        EXPECT_EQ(run(Loader::FindItemsIdentifier, one.rows), one.ids) << qPrintable(Value(one.rows).description());
        EXPECT_EQ(run<KTFilterItemsAction>(Loader::FilterItemsIdentifier, one.rows, recordsAndCrates()), one.ids)
            << qPrintable(Value(one.rows).description());
    }
}

TEST_F(Runs, ADownloadedApplicationIsNotAskedUntilItIsApproved)
{
    // The fixture has installed the application already, so this call only returns its path.
    const QString crates = installCrates();
    const QByteArray origin = "https://example.org/crates.zip";
    // Marks the bundle as downloaded by writing the origin attribute. Where the file system or
    // sandbox refuses it the test stops here, since the checks below would mean nothing.
    ASSERT_EQ(::setxattr(QFile::encodeName(crates).constData(), Quarantine::OriginAttributeName, origin.constData(),
                  origin.size(), 0),
        0)
        << "The sandbox keeps no extended attributes.";
    const Array rated { row("rating", "is greater than", 3) };

    // The second run belongs to the failure message and takes place only when the check fails.
    EXPECT_TRUE(run(Loader::FindItemsIdentifier, rated).startsWith("error"))
        << run(Loader::FindItemsIdentifier, rated).toStdString();
    // An error alone is not enough: the application's code must not have been loaded on the way to
    // it.
    EXPECT_FALSE(BundleCode::isLoaded(*Bundle::atPath(crates)));
    ASSERT_TRUE(Quarantine::approve(crates));
    // The same criteria now succeed, which shows that the approval was all that was lacking.
    EXPECT_EQ(run(Loader::FindItemsIdentifier, rated), "1 2 4");
}

TEST_F(Runs, TheOlderFormSearchesEachCrateAndKnowsTheFormats)
{
    installDefinition(OlderDefinition);
    Files::remove(Locations::path(Folder::UserLibrary, QString("Kestrune/") + NewerDefinition));
    EXPECT_EQ(run(Loader::FindItemsIdentifier, { row("format", "is", "vinyl") }), "1 3");
    // Record 4 is a compact disc and would match, but it lies in no crate and this form searches
    // crate by crate. Filter is given the record directly and so returns it below.
    EXPECT_EQ(run(Loader::FindItemsIdentifier, { row("format", "is not", "vinyl") }), "2 5");
    EXPECT_EQ(run<KTFilterItemsAction>(
                  Loader::FilterItemsIdentifier, { row("format", "is not", "vinyl") }, recordsAndCrates()),
        "2 4 5");
}

TEST_F(Runs, ACriterionThatCannotBeWrittenFailsTheRun)
{
    // The rating must be a number. Text that would read as a further condition has to fail the
    // run, not widen the search.
    EXPECT_EQ(run(Loader::FindItemsIdentifier, { row("rating", "is greater than", "3 or name is \"x\"") }),
        QString("error %1").arg(KTActionFailedError));
    // The same for the property: a name the definition does not know must not reach the query as
    // text.
    EXPECT_EQ(run<KTFilterItemsAction>(
                  Loader::FilterItemsIdentifier, { row("name); delete (every", "is", "") }, recordsAndCrates()),
        QString("error %1").arg(KTActionFailedError));
}

// A document written elsewhere may hold no criteria, or something else than a list of them: searching without one
// would give every item, which the next action may delete.
TEST_F(Runs, CriteriaThatAreEmptyOrNotAListFailTheRun)
{
    // An empty list, a text, a number, a dictionary in place of a list of them, and no value at
    // all.
    const Value damaged[] = { Array(), "name contains a", 3, Dictionary { { "property", "name" } }, Value() };
    for (const Value& stored : damaged) {
        const auto find = recordsAction(Loader::FindItemsIdentifier, {});
        const auto filter = recordsAction<KTFilterItemsAction>(Loader::FilterItemsIdentifier, {});
        ASSERT_TRUE(find && filter);
        find->parameters().set("whoseSettings", stored);
        filter->parameters().set("whoseSettings", stored);
        // Filter is handled as a kind of Find here, so one loop covers both.
        for (const std::shared_ptr<KTFindItemsAction>& action : { find, std::shared_ptr<KTFindItemsAction>(filter) }) {
            Error error;
            // The input holds items, so a filter that ignored the damaged criteria would give them
            // back and be noticed.
            const Value output = action->runWithInput(recordsAndCrates(), &error);
            EXPECT_EQ(idsOf(output, error), QString("error %1").arg(KTActionFailedError))
                << qPrintable(stored.description());
            // The message has to name the action, so that the user can tell which step of a
            // workflow failed.
            EXPECT_TRUE(error.details()[ErrorKey::ScriptMessage].toString().contains(action->name()));
        }
    }
}

TEST_F(Runs, GetSelectedItemsGetsTheApplicationsSelection)
{
    // Runs a copy, because realAction() gives the object that the proxy keeps and shares.
    const auto action = definedProxy(Loader::GetSelectedItemsIdentifier)->realAction()->copy();
    Error error;
    // The application reports its first and third records as selected, and their order is kept.
    EXPECT_EQ(idsOf(action->runWithInput(Descriptor::list(), &error), error), "1 3");
}

} // namespace
} // namespace kestrune
