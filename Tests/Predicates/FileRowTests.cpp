/*
 * Checks how the rows for file criteria turn into metadata queries, and that those queries find
 * the right files. A criterion is built as a predicate, converted by the factory for the file item
 * type, and written as query text, which is compared with a literal or run on files made for the
 * test. Many criteria also pass through an archive, as saved ones do. Tests with relative dates
 * first make a manual clock, since "today" and "this week" are worked out from the current time.
 */
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/Files.h"
#include "Tests/Predicates/PredicateTesting.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using enum PredicateOperator;
using enum CalendarUnit;

constexpr char files[] = "com.vantrel.cocoa.path";

const _KTTavrinItemsRowTemplateFactory& factory()
{
    return _KTTavrinItemsRowTemplateFactory::sharedInstance();
}

Predicate text(const char* keyPath, PredicateOperator type, const QString& value)
{
    return Predicate::compare(keyPath, type, value, IgnoringCaseAndDiacritics);
}

Predicate kind(PredicateOperator type, const Value& value)
{
    // A number picks an entry of the kinds pop-up, such as 3 for folder; a string stands for a
    // kind given in words.
    return Predicate::compare("kind", type, value);
}

/// The query that a file action makes of criteria that were saved.
QString queryOf(const Predicate& criteria)
{
    const auto saved = Predicate::unarchive(*criteria.archive());
    return factory().convertToEvaluationPredicateFromUIPredicate(*saved, files)->format();
}

QString queryTextOf(const Predicate& criteria)
{
    const auto evaluation = factory().convertToEvaluationPredicateFromUIPredicate(criteria, files);
    // Gives metadata query syntax, or "(none)" when the predicate cannot be written that way, so
    // that this too shows up in a comparison.
    return _KTRowTemplateFactory::generateMetadataDescriptionForPredicate(evaluation).value_or("(none)");
}

/// A date of a query: seconds since 2001.
QString seconds(const char* date)
{
    // 978'307'200 is the Unix time of 1 January 2001, UTC. For 2014-05-14 the result is 1400025600
    // - 978307200 = 421718400, written as "421718400.000000".
    return QString::number(at(date).toSecsSinceEpoch() - 978'307'200) + ".000000";
}

TEST(FileRows, OfferEveryCriterionOfFiles)
{
    const RowTemplates rows = factory().rowTemplatesForItemType(files);
    QStringList titles;
    for (const auto& row : rows) {
        const RowControl& first = row->templateViews().first();
        // A dash marks a pop-up whose last item is a separator. One attribute may need several
        // rows, so titles repeat.
        titles.append(first.items.first().title + (first.items.last().isSeparator ? " -" : ""));
    }
    EXPECT_EQ(titles.join(u'|'),
        "All|Any content -|Name|Kind|Kind|Date last opened|Date last opened|Date last opened|Date last opened|"
        "Date last modified|Date last modified|Date last modified|Date last modified|Date created|Date created|"
        "Date created|Date created|Size|Label|File extension|Any keyword");
    EXPECT_EQ(factory().rowTemplatesForItemType("com.vantrel.cocoa.string"), RowTemplates());
    QStringList compounds;
    for (const RowControl::Item& item : rows[0]->templateViews()[0].items)
        compounds.append(item.title);
    EXPECT_EQ(compounds.join(u'|'), "All|Any|None");

    // The first row offers the listed kinds, whose numbers are what criteria store. The second is
    // for any other kind.
    const RowTemplates kinds = _KTTavrinItemsRowTemplateFactory::tavrinItemsKindRowTemplatesWithName("Kind", "kind");
    QStringList choices;
    for (const RowControl::Item& item : kinds[0]->templateViews()[2].items)
        choices.append(item.title + u'=' + item.value.description());
    EXPECT_EQ(choices.join(u' '),
        "any=0 application=1 document=2 folder=3 image=4 movie=5 music=6 PDF=7 presentation=8 text=9");
    EXPECT_EQ(kinds[1]->templateViews()[2].selectedTitle(), "other");
}

TEST(FileRows, ComeBackFromTheirStoredFormAsTheyWere)
{
    const ManualClock clock;
    const RowTemplates templates = factory().rowTemplatesForItemType(files);
    for (const auto& original : templates) {
        // Each choice of each pop-up of the row.
        const auto row = original->copy();
        QList<RowControl>& views = row->templateViews();
        // Column 0 stays as it is. Choices are set in place, so the columns already gone through
        // keep their last choice.
        for (qsizetype column = 1; column < views.size(); ++column) {
            for (qsizetype choice = 0; choice < views[column].items.size(); ++choice) {
                if (views[column].items[choice].isSeparator)
                    continue;
                views[column].selectedIndex = choice;
                if (views[column].kind == RowControl::Kind::Text)
                    views[column].value = "it's a *";
                const auto edited = row->predicateWithSubpredicates();
                if (!edited)
                    continue;
                const auto stored = Predicate::unarchive(*edited->archive());
                // Chosen from all rows by the stored predicate alone, so a template that claims
                // another's predicate is caught by the type check. The copy is edited, not the
                // matched template.
                const auto shown = factory().rowTemplateBestMatchingPredicate(*stored, files)->copy();
                shown->setPredicate(*stored);
                EXPECT_EQ(typeid(*shown), typeid(*row)) << *edited;
                EXPECT_EQ(shown->predicateWithSubpredicates(), edited);
            }
        }
    }
}

TEST(FileRows, BecomeCriteriaOnMetadataAttributes)
{
    // The clock stands on Wednesday, 14 May 2014. This week therefore runs from Sunday the 11th up
    // to the 18th, which is left out. Within the last three days means the 11th up to the 14th,
    // without today. After 5 May, 08:00, drops the time and starts at midnight of the 5th.
    const ManualClock clock;
    const Predicate nameContainsReport = text("name", Contains, "report");
    // Kind 0 is "any", so it becomes true and its opposite false. Kinds 3 and 7 become the content
    // types for folders and PDF, while a kind in words is compared with kMDItemKind. An extension
    // holds no dot, so containing ".p" is false. Three megabytes are 3 x 1024 x 1024 = 3145728
    // bytes. Labels are a set of bits: 0b1010 has bits 1 and 3, so "is not" has to rule out both.
    const std::pair<Predicate, QString> cases[] = {
        { Predicate::allOf({ kind(Equal, 3), nameContainsReport }),
            "(kMDItemContentTypeTree == 'public.folder') && (kMDItemFSName == '*report*'cd)" },
        { Predicate::allOf({ kind(NotEqual, 0) }), "false" },
        { Predicate::negation(Predicate::anyOf({ kind(Equal, 0), nameContainsReport })),
            "! ((true) || (kMDItemFSName == '*report*'cd))" },
        { kind(NotEqual, 7), "kMDItemContentTypeTree != 'com.adobe.pdf'" },
        { kind(Equal, "PDF document"), "kMDItemKind == 'PDF document'cdw" },
        { text("fileExtension", NotEqual, "pdf"), "kMDItemFSExtension != 'pdf'cd" },
        { text("fileExtension", Contains, ".p"), "false" },
        { text("anyContent", Contains, "budget"), "(* == 'budget*'cdw) || (kMDItemTextContent == 'budget*'cdw)" },
        { text("anyKeyword", BeginsWith, "tax"), "kMDItemKeywords == 'tax*'cd" },
        { Stored::isThisWeekPredicateWithKeyPath("modifiedDate"),
            "(kMDItemContentModificationDate >= " + seconds("2014-05-11") + ") && (kMDItemContentModificationDate < "
                + seconds("2014-05-18") + ')' },
        { Stored::predicateWithKeyPathIsWithinCount("lastUsedDate", 3, Day, true),
            "(kMDItemLastUsedDate >= " + seconds("2014-05-11") + ") && (kMDItemLastUsedDate < " + seconds("2014-05-14")
                + ')' },
        { Stored::predicateWithKeyPathIsAfterDate("createdDate", at("2014-05-05T08:00")),
            "kMDItemFSCreationDate >= " + seconds("2014-05-05") },
        { *Stored::predicateForBytesWithKeyPath("fileSize", Greater, 3, _KTByteUnit::Megabytes),
            "kMDItemFSSize > 3145728" },
        { Predicate::compare("label", NotEqual, 0b1010), "(kMDItemFSLabel != 1) && (kMDItemFSLabel != 3)" },
    };
    for (const auto& [criteria, expected] : cases)
        EXPECT_EQ(queryTextOf(*Predicate::unarchive(*criteria.archive())), expected) << criteria;

    // A day is a half-open range, from its midnight up to but not including the next.
    EXPECT_EQ(queryOf(Stored::isTodayPredicateWithKeyPath("modifiedDate")),
        "kMDItemContentModificationDate >= DATE(2014-05-14T00:00:00Z) AND kMDItemContentModificationDate < "
        "DATE(2014-05-15T00:00:00Z)");
    // Another item type is no error and gives no predicate, while an unknown key path, or a kind
    // past the last number, 9, throws.
    EXPECT_EQ(factory().convertToEvaluationPredicateFromUIPredicate(nameContainsReport, "other"), std::nullopt);
    EXPECT_THAT([] { factory().convertToEvaluationPredicateFromUIPredicate(text("colour", Equal, "red"), files); },
        testing::ThrowsMessage<Exception>(testing::HasSubstr("Failed to convert predicate colour ==[cd]")));
    EXPECT_THAT([] { factory().convertToEvaluationPredicateFromUIPredicate(kind(Equal, 10), files); },
        testing::ThrowsMessage<Exception>(testing::HasSubstr("Failed to convert predicate kind == 10")));
}

TEST(FileRows, AreBuiltOnceForTheConversionsOfCriteria)
{
    struct Counting : _KTTavrinItemsRowTemplateFactory {
        RowTemplates rowTemplatesForItemType(const QString& itemType) const override
        {
            ++builds;
            return _KTTavrinItemsRowTemplateFactory::rowTemplatesForItemType(itemType);
        }
        mutable std::atomic<int> builds = 0;
    };
    const ManualClock clock;
    const Predicate criteria = Predicate::allOf({ kind(Equal, 3), text("name", Contains, "a"),
        Stored::isTodayPredicateWithKeyPath("modifiedDate"), Predicate::compare("label", Equal, 2),
        Predicate::negation(Predicate::anyOf({ text("anyKeyword", Equal, "b"), text("fileExtension", Equal, "c") })) });
    // A factory of its own, so rows kept by the shared one cannot hide a build. Six comparisons,
    // two of them under a negation, are converted three times and must share one set of rows.
    const Counting counting;
    for (int run = 0; run < 3; ++run)
        counting.convertToEvaluationPredicateFromUIPredicate(criteria, files);
    EXPECT_EQ(counting.builds, 1);
}

TEST(FileRows, FindWhatFindFinds)
{
    const ManualClock clock;
    const QString folder = scratchPath("Found");
    const QStringList names { "Report", "notes", "old-REPORTS", "budget" };
    for (int index = 0; index < 120; ++index) {
        // Folders take the first three names and files all four. Index 7 gives "notes/budget
        // 7.txt" with 7 x 97 = 679 bytes. Sizes wrap at 6000, so index 62, at 6014, gets 14 bytes,
        // and both sides of the 3072 limit are covered.
        const QString path
            = writeFile(formatString("%@/%@/%@ %d.txt", folder, names[index % 3], names[index % 4], index),
                QByteArray(index * 97 % 6000, 'x'));
        // Files lie four hours apart, one second past the hour, from 1 to 20 May. Index 78 is 312
        // hours, or 13 days, on: 14 May at 00:00:01, the first file past that midnight.
        const QDateTime modified = at("2014-05-01T00:00").addSecs(index * 4 * 3600 + 1);
        const timespec times[] = { { modified.toSecsSinceEpoch(), 0 }, { modified.toSecsSinceEpoch(), 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    const auto find = [&](const QStringList& tests) {
        // The folder itself is left out. The output is sorted because find lists in directory
        // order, while the search result is compared as it comes.
        const ProgramResult result = runProgram("/usr/bin/find", QStringList { folder, "-mindepth", "1" } + tests);
        QStringList paths = QString::fromUtf8(result.output).split(u'\n', Qt::SkipEmptyParts);
        std::ranges::sort(paths);
        return paths;
    };

    // The tests of find are strict: +3072c is more than 3 x 1024 bytes, and newer than 23:59:59
    // means from midnight on for times in whole seconds. Folders can match by name too, but the
    // size test leaves them out.
    const std::pair<Predicate, QStringList> cases[] = {
        { text("name", Contains, "report"), { "-iname", "*report*" } },
        { text("name", BeginsWith, "budget"), { "-iname", "budget*" } },
        { *Stored::predicateForBytesWithKeyPath("fileSize", Greater, 3, _KTByteUnit::Kilobytes),
            { "-size", "+3072c", "!", "-type", "d" } },
        { Stored::predicateWithKeyPathIsAfterDate("modifiedDate", at("2014-05-14")),
            { "-newermt", "2014-05-13 23:59:59" } },
        { Stored::predicateWithKeyPathIsWithinCount("modifiedDate", 3, CalendarUnit::Day, true),
            { "-newermt", "2014-05-10 23:59:59", "!", "-newermt", "2014-05-13 23:59:59" } },
    };
    for (const auto& [criteria, tests] : cases) {
        const auto query = MetadataQuery::withText(queryTextOf(criteria));
        const QStringList expected = find(tests);
        // Keeps two empty lists from passing as agreement.
        EXPECT_FALSE(expected.isEmpty()) << criteria;
        EXPECT_EQ(query->search({ folder }), expected) << criteria;
    }
}

TEST(FileRows, CompareTheExtensionItself)
{
    const QString folder = scratchPath("Extensions");
    for (const char* name : { "a.c", "a.doc", "b.cpp", "c", "x.tar.gz", "notes.C", ".c" })
        writeFile(Files::join(folder, name), "");
    // Only the part after the last dot counts, so x.tar.gz has the extension gz. Neither c nor .c
    // has one, so both pass "is not c". Letter case is ignored, which brings in notes.C.
    const std::pair<Predicate, const char*> cases[] = {
        { text("fileExtension", Equal, "c"), "a.c notes.C" },
        { text("fileExtension", NotEqual, "c"), ".c a.doc b.cpp c x.tar.gz" },
        { text("fileExtension", Contains, "o"), "a.doc" },
        { text("fileExtension", BeginsWith, "c"), "a.c b.cpp notes.C" },
        { text("fileExtension", EndsWith, "z"), "x.tar.gz" },
        { text("fileExtension", Equal, "tar.gz"), "" },
    };
    for (const auto& [criteria, expected] : cases) {
        const auto query = MetadataQuery::withText(queryTextOf(criteria));
        QStringList names;
        for (const QString& path : query->search({ folder }))
            names.append(Files::lastComponent(path));
        EXPECT_EQ(names.join(u' '), expected) << criteria;
    }
}

TEST(FileRows, SearchFromTheFolderThatHoldsAllTheItems)
{
    using Factory = _KTTavrinItemsRowTemplateFactory;
    // Paths are compared by whole names: /a/b/x and /a/bc/y share the characters /a/b but only the
    // folder /a. An item does not count as its own parent, so a single path, or one that holds the
    // other, gives the folder above it. A slash at the end changes nothing.
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        { { "/a/b/c.txt", "/a/b/d/e.txt" }, "/a/b" },
        { { "/a/b/x", "/a/bc/y" }, "/a" },
        { { "/a/bc/y", "/a/b" }, "/a" },
        { { "/x/y", "/z" }, "/" },
        { { "/a/b/c", "/a/b/c/d" }, "/a/b" },
        { { "/a/b/" }, "/a" },
        { {}, std::nullopt },
    };
    for (const auto& [paths, expected] : cases)
        EXPECT_EQ(Factory::commonParentOfPaths(paths), expected) << paths.join(u' ').toStdString();
}

} // namespace
} // namespace kestrune
