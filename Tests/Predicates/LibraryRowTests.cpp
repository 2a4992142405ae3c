/*
 * Checks that the library's search rows show a predicate in their controls and build the same
 * predicate again. A helper puts each predicate through a row and returns what the controls show,
 * joined by bars. Further tests compare what negated collection predicates mean for actions with
 * several categories, and fill a row with the objects of a scriptable application from the
 * fixtures.
 */
#include "Engine/Library/Rows/KTActionAnyOfCollectionRowTemplate.h"
#include "Engine/Library/Rows/KTFileSizeRowTemplate.h"
#include "Engine/Library/Rows/KTObjectListRowTemplate.h"
#include "Engine/Library/Rows/KTRatingRowTemplate.h"
#include "Engine/Library/Rows/KTRelativeDateRowTemplate.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Locations.h"
#include "Tests/Predicates/PredicateTesting.h"

namespace kestrune {
namespace {

using enum PredicateOperator;

/// What the controls show for the predicate, which the row must also claim and build again.
QString shown(RowTemplate&& row, const Predicate& predicate)
{
    EXPECT_EQ(row.matchForPredicate(predicate), 1) << predicate;
    row.setPredicate(predicate);
    EXPECT_EQ(row.predicateWithSubpredicates(), predicate);
    QStringList parts;
    // A control with a value is read by that value; a pop-up has a nil value and is read by its
    // selected title.
    for (const RowControl& control : row.templateViews())
        parts.append(control.value.isNil() ? control.selectedTitle() : control.value.description());
    return parts.join(u'|');
}

TEST(LibraryRows, ShowAndRebuildTheirPredicates)
{
    // The size decides the unit: 512 bytes show as 0.5 KB, 1 << 30 stays at 1024 MB, and 3 << 29,
    // which is 1536 MB, becomes 1.5 GB.
    const auto size = [](qint64 bytes) { return Predicate::compare("kMDItemFSSize", Greater, bytes); };
    EXPECT_EQ(shown(KTFileSizeRowTemplate(), size(512)), "Size|is greater than|0.5|KB");
    EXPECT_EQ(shown(KTFileSizeRowTemplate(), size(1 << 30)), "Size|is greater than|1024|MB");
    EXPECT_EQ(shown(KTFileSizeRowTemplate(), size(3LL << 29)), "Size|is greater than|1.5|GB");
    EXPECT_EQ(shown(KTRatingRowTemplate(), Predicate::compare("Rating", NotEqual, 4)), "Rating|is not equal to|4");

    const QList<RowControl::Item> keys { { "Published", "datePublished" }, { "Updated", "dateUpdated" } };
    const Expression updated = Expression::forKeyPath("dateUpdated");
    // A constant names no key, so the first key of the list is shown with it.
    EXPECT_EQ(shown(KTRelativeDateRowTemplate(keys), Predicate::constant(true)), "Published|Any Date");
    EXPECT_EQ(
        shown(KTRelativeDateRowTemplate(keys),
            Comparison { .left = updated, .type = CustomSelector, .right = updated, .customSelector = "isThisMonth:" }),
        "Updated|This month");
}

TEST(LibraryRows, DoesNotContainMeansThatNoElementDoes)
{
    KTActionAnyOfCollectionRowTemplate row({ { "Category", "categories" } }, { Contains, In });
    const auto notContaining = [](PredicateModifier modifier) {
        return Predicate::negation(Predicate::compare("categories", Contains, "Text", {}, modifier));
    };
    EXPECT_GT(row.matchForPredicate(notContaining(PredicateModifier::All)), 0.5);
    EXPECT_EQ(row.matchForPredicate(Predicate::compare("categories", In, "Text")), 0);

    // Chosen in the controls, it excludes an action of which only one category is "Text". Stored with ALL, as earlier
    // versions built it, it is shown the same way and still holds for that action, until the row is edited.
    row.templateViews()[1].selectTitle("does not contain");
    row.valueControl().value = "Text";
    const auto built = row.predicateWithSubpredicates();
    ASSERT_TRUE(built);
    const auto action = [](const QStringList& categories) {
        return Dictionary({ { "categories", Array(categories) } });
    };
    // For "Text" and "Files", not all categories are "Text", so the stored NOT ALL holds, while
    // the built predicate fails because one of them is. With no categories it is the other way
    // round: ALL is true of an empty list, so its negation is false, and no element is "Text", so
    // the built one holds.
    const struct {
        QStringList categories;
        bool built = false;
        bool stored = false;
    } cases[] = {
        { { "Text", "Files" }, false, true },
        { { "Text" }, false, false },
        { { "Files", "Mail" }, true, true },
        { {}, true, false },
    };
    for (const auto& one : cases) {
        EXPECT_EQ(built->evaluate(action(one.categories)), one.built) << one.categories.join(u',').toStdString();
        EXPECT_EQ(notContaining(PredicateModifier::All).evaluate(action(one.categories)), one.stored)
            << one.categories.join(u',').toStdString();
    }
    EXPECT_EQ(shown(std::move(row), notContaining(PredicateModifier::Any)), "Category|does not contain|Text");
}

TEST(LibraryRows, ListTheObjectsOfAnApplication)
{
    // Kept for the whole test, because the application is looked up by name in the folder that
    // this puts in place.
    const auto applications = Locations::replace(Folder::UserApplications, fixturePath("ScriptableApplications"));
    const auto original = std::make_shared<KTObjectListRowTemplate>(ScriptingApplication::withName("Bookcase"), "book");
    // The row under test is the one read back, so the archive has to keep what is needed to list
    // the objects.
    const auto row = Archive::decode(*Archive::encode(original))->as<KTObjectListRowTemplate>();

    QStringList names;
    ASSERT_EQ(row->templateViews().size(), 3);
    for (const RowControl::Item& item : row->templateViews()[2].items)
        names.append(item.title);
    EXPECT_EQ(names.join(u' '), "Ledger Owls Salt Tides");
    const Comparison notSalt { .left = Expression::forKeyPath("book.name"),
        .type = NotEqual,
        .right = Expression::forConstant("Salt"),
        .mark = KTElementComparisonPredicate };
    // A copy is moved into the helper, so row is still whole for the next predicate.
    EXPECT_EQ(shown(std::move(*row->copy()), notSalt), "Book|is not|Salt");
    // One that the application does not list stays as it was stored.
    const Comparison isGone = { .left = notSalt.left,
        .type = Equal,
        .right = Expression::forConstant("Gone"),
        .mark = KTElementComparisonPredicate };
    EXPECT_EQ(shown(std::move(*row->copy()), isGone), "Book|is|Gone");
    // Without an application there are no controls at all.
    EXPECT_TRUE(KTObjectListRowTemplate(nullptr, "book").templateViews().isEmpty());
}

} // namespace
} // namespace kestrune
