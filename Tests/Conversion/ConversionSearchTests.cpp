/*
 * Checks how the converter finds a route from one type identifier to another, mostly without
 * running it. A test builds a converter from the built-in actions and some of its own, asks for a
 * conversion and compares its paths, often as the short text that outline() makes of them. Three
 * outcomes have to be told apart: paths with actions, an empty list of paths when nothing needs
 * doing, and no paths at all, with or without an error. Smaller tests cover the search table, the
 * order of paths within a conversion, threads that search together and an installed bundle.
 */
#include "Engine/Conversion/KTConversionSearch.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"

#include <latch>
#include <thread>

namespace kestrune {

using namespace TypeId;
using testing::ElementsAre;

namespace {

constexpr char MusicItem[] = "com.vantrel.melvary.item-object";
constexpr char Track[] = "com.vantrel.melvary.track-object";

/// One line for each path. A built-in action appears as its class, a step-down as the type that it narrows to, and
/// any other by its name.
QStringList outline(const KTConversion& conversion)
{
    QStringList lines;
    // Missing paths and an empty list both give no lines, so a test that cares about the
    // difference has to ask paths() itself.
    for (const KTConversionPath& path : conversion.paths().value_or(KTConversion::Paths())) {
        QStringList steps;
        for (const auto& action : path) {
            const QString className = action->className();
            // This check comes first so that a step-down shows its type even if its class also
            // begins with KTConvert. The last part of the type is kept, as in "only track-object"
            // for com.vantrel.melvary.track-object.
            if (className.endsWith("ToSubtype", Qt::CaseInsensitive))
                steps.append("only " + action->_providesTypes().first().section('.', -1));
            else
                steps.append(className.startsWith("KTConvert") ? className.mid(9) : action->name());
        }
        lines.append(steps.join(", "));
    }
    return lines;
}

} // namespace

TEST(ConversionSearch, FindsTheBuiltInRoutes)
{
    // The first five pairs need no action: "*" fits anything on either side, type names match
    // regardless of case, and the other two count as fitting already. Two lines for one pair mean
    // a preferred path and a fallback, in that order.
    const std::tuple<const char*, const char*, QStringList> cases[] {
        { "*", CocoaURL, {} },
        { CocoaURL, "*", {} },
        { "test.Same", "test.same", {} },
        { CocoaPath, CocoaString, {} },
        { ScriptPDFAlias, ScriptImageAlias, {} },
        { CocoaString, CocoaURL, { "StringToURL" } },
        { CocoaPath, Item, { "PathToPublicItem" } },
        { CocoaPath, CocoaURL, { "StringToURL" } },
        { CocoaPath, ScriptImageAlias, { "PathToAlias, only image" } },
        { CocoaPath, TypeId::Image, { "PathToPublicItem, only data, only image" } },
        { TypeId::Image, CocoaPath, { "PublicItemToCocoaPath" } },
        { CocoaAttributedString, CocoaURL, { "AttributedStringToString, StringToURL" } },
        { ScriptObject, ScriptAlias, { "only alias-object" } },
        { ScriptObject, CocoaPath, { "AliasToPath" } },
        { ScriptText, CocoaString, { "VantrelScriptObjectToString", "VantrelScriptTextObjectToAlias, AliasToString" } },
        { Track, CocoaString, { "VantrelScriptObjectToString" } },
    };
    auto converter = converterWith();
    for (const auto& [from, to, paths] : cases) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const auto conversion = converter.conversionFromUTI(from, to);
        EXPECT_EQ(conversion->error(), Error());
        // This tells a value that may pass unchanged from a failure, since both have an empty
        // outline.
        EXPECT_TRUE(conversion->paths());
        EXPECT_EQ(outline(*conversion), paths);
    }
}

TEST(ConversionSearch, FailuresAreRemembered)
{
    const std::tuple<const char*, const char*, KTErrorCode> cases[] {
        { "test.undeclared", CocoaString, KTNoConversionError },
        { ScriptMovieAlias, ScriptImageAlias, KTConversionStepDownError },
        { CocoaPath, Track, KTNoConversionError },
        { CocoaURL, "com.vantrel.event-kit.reminder", KTNoConversionError },
    };
    // The extra action reaches the generic item type, which still isn't enough to promise a track
    // in the third case.
    auto converter = converterWith({ conversionAction(CocoaPath, MusicItem) });
    for (const auto& [from, to, code] : cases) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        const auto conversion = converter.conversionFromUTI(from, to);
        EXPECT_EQ(conversion->error(), Error(KTErrorDomain, code));
        EXPECT_FALSE(conversion->paths());
        // The pointers are compared, so the second request must hand back the remembered
        // conversion and not an equal one from a new search.
        EXPECT_EQ(converter.conversionFromUTI(from, to), conversion);
    }

    // An empty source type is neither a success nor a failure: the conversion has no paths and no
    // error.
    const auto unasked = converter.conversionFromUTI({}, CocoaString);
    EXPECT_FALSE(unasked->paths() || unasked->error());
}

TEST(ConversionSearch, APlainValueBecomesItsOwnScriptFormForFree)
{
    auto converter = converterWith();
    const auto conversion = converter.conversionFromUTI(CocoaString, ScriptObject);

    // The request was for any script object, but the conversion reports the narrower type that its
    // action really gives.
    EXPECT_EQ(conversion->outputType(), ScriptText);
    EXPECT_EQ(conversion->preferredPath().size(), 1);
    // The path holds one action and still counts as zero, because turning a plain value into its
    // own script form is free. A URL turned into script text changes its kind and counts as one.
    EXPECT_EQ(conversion->preferredPathCount(), 0);
    EXPECT_EQ(converter.conversionFromUTI(ScriptURL, CocoaURL)->preferredPathCount(), 0);
    EXPECT_EQ(converter.conversionFromUTI(CocoaURL, ScriptText)->preferredPathCount(), 1);
}

TEST(ConversionSearch, AllActionsOfADirectEntryFormOnePath)
{
    // Two actions with the same types become two steps of a single path, not two alternatives.
    const KTConversionPath both { conversionAction("test.a", "test.b"), conversionAction("test.a", "test.b") };
    EXPECT_EQ(converterWith(both).conversionFromUTI("test.a", "test.b")->paths(), KTConversion::Paths { both });
}

TEST(ConversionSearch, LeapsAsFarAlongARouteAsOneActionReaches)
{
    const KTConversionPath actions { conversionAction("a", "b"), conversionAction("b", "c"), conversionAction("a", "c"),
        conversionAction("c", "d") };
    const KTConversionTable table(actions);
    const KTConversionSearch search(table);

    // From "a" the search could step to "b", but one action reaches "c" directly, so it takes that
    // and then "c" to "d". These are the last two actions of the list, hence mid(2).
    EXPECT_EQ(search.conversionPathFromUTIPath({ "a", "b", "c", "d" }), actions.mid(2));
    // No action in this table takes these types, so the result is an empty path.
    EXPECT_EQ(search.conversionPathFromUTIPath({ ScriptPDFAlias, ScriptAlias, ScriptObject }), KTConversionPath());
}

TEST(ConversionSearch, ChainsActionsWhereTheTypeTreeRefuses)
{
    // With the built-in actions alone this same pair ends in a step-down error, as the test of
    // failures shows. A chain of real actions has to win over that refusal.
    auto converter = converterWith({ conversionAction(ScriptMovieAlias, "test.frames"),
        conversionAction("test.frames", "test.frame"), conversionAction("test.frame", ScriptImageAlias) });

    const auto conversion = converter.conversionFromUTI(ScriptMovieAlias, ScriptImageAlias);
    EXPECT_FALSE(conversion->error());
    ASSERT_EQ(conversion->preferredPath().size(), 3);
    EXPECT_EQ(conversion->preferredPath()[1]->name(), "test.frames to test.frame");
}

TEST(ConversionSearch, AGenericTypeGoesByWayOfEachSubtype)
{
    auto converter = converterWith({ conversionAction(Track, "test.tags") });

    EXPECT_THAT(outline(*converter.conversionFromUTI(MusicItem, Track)), ElementsAre("only track-object"));
    // The generic type has no action of its own, so the route first narrows to the subtype for
    // which one exists.
    EXPECT_THAT(outline(*converter.conversionFromUTI(MusicItem, "test.tags")),
        ElementsAre(QString("only track-object, ") + Track + " to test.tags"));
    EXPECT_EQ(converter.conversionFromUTI(MusicItem, CocoaString)->paths()->size(), 3);

    // Nothing leads to this type, yet the answer is an empty list of paths without an error. A
    // generic type whose subtypes aren't known gets an error instead, as the last check shows.
    const auto unchanged = converter.conversionFromUTI(MusicItem, "test.undeclared");
    EXPECT_EQ(unchanged->paths(), KTConversion::Paths());
    EXPECT_FALSE(unchanged->error());
    EXPECT_TRUE(converter.conversionFromUTI("test.childless.item-object", CocoaString)->error());
}

TEST(ConversionSearch, PicksTheActionsThatCanFollowAnother)
{
    const KTConverter::Actions actions { conversionAction(CocoaURL, "x"), conversionAction("test.other", "x"),
        conversionAction(CocoaPath, "x") };

    // The given action yields text, which can be converted to a URL or a path but not to
    // "test.other". The check after it is stricter and keeps only the action whose accepted type
    // already conforms to text, so the URL drops out.
    EXPECT_THAT(converterWith().actionsInArrayWhichCanConvertFrom(actions, conversionAction("x", CocoaString)),
        ElementsAre(actions[0], actions[2]));
    EXPECT_THAT(
        KTConverter::actionsInArrayWhichAcceptOrConformToTypes(actions, { CocoaString }), ElementsAre(actions[2]));
}

TEST(ConversionSearch, AConversionKeepsItsPathsShortestFirst)
{
    const KTConversionPath longer { conversionAction("a", "b"), conversionAction("b", "c") };
    const KTConversionPath shorter { conversionAction("a", "c") };
    // The longer path is passed first on purpose, so that the shorter one can lead only by being
    // sorted.
    KTConversion conversion("a", "c", KTConversion::Paths { longer, shorter });
    EXPECT_EQ(conversion.pathTaken(), shorter);

    conversion.setPreferredPath(longer);
    conversion.setPathTaken(shorter);
    // A copy starts again from the preferred path and doesn't inherit which path was taken.
    EXPECT_EQ(conversion.copy()->pathTaken(), longer);
    conversion.setPaths(std::nullopt);
    // Clearing the paths must leave a preferred path that was set by hand.
    EXPECT_EQ(conversion.preferredPath(), longer);
}

TEST(ConversionSearch, ThreadsThatSearchAtOnceAgree)
{
    const QStringList types { CocoaString, CocoaPath, CocoaURL, ScriptText, ScriptImageAlias, MusicItem, TypeId::Image,
        "test.none" };
    // The converter is new, so the threads can't simply read answers remembered from an earlier
    // search.
    auto converter = converterWith();
    std::array<KTConverter::Conversions, 4> answers;
    {
        // The latch lets all four threads go at once. It is declared before them and so outlives
        // them, and the end of this block joins them before the answers are read. Each thread
        // writes only its own element.
        std::latch start(answers.size());
        std::vector<std::jthread> threads;
        threads.reserve(answers.size());
        for (auto& answer : answers) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                answer = converter.conversionPathsFromInputTypes(types, { ScriptObject, Movie, ScriptPDFAlias });
            });
        }
    }
    EXPECT_THAT(answers, testing::Each(answers[0]));
}

TEST(ConversionSearch, TheSharedConverterFindsAndRunsInstalledConversions)
{
    const QString folder = Locations::path(Folder::UserLibrary, "Kestrune");
    const QString bundle
        = writeShellActionBundle(folder, { .name = "Shout", .accepts = { "test.quiet" } }, "tr a-z A-Z");
    // The helper writes an ordinary action bundle, and the new extension is what makes it a
    // conversion. This has to happen before the shared converter is asked.
    ASSERT_TRUE(QFile::rename(bundle, folder + "/Shout.caction"));
    auto& converter = KTConverter::sharedConverter();

    const auto conversion = converter.conversionFromUTI("test.quiet", ScriptText);
    EXPECT_THAT(outline(*conversion), ElementsAre("Shout, StringToVantrelScriptTextObject"));
    // The shell command turns "hello" into "HELLO", and the built-in step then wraps that as a
    // list of script text.
    EXPECT_EQ(converter.convertValue("hello", "test.quiet", ScriptText), Value(textList({ "HELLO" })));
}

} // namespace kestrune
