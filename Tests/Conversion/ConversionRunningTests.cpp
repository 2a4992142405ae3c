/*
 * Runs conversions over hand-made paths, without a search, and checks what each action receives,
 * which path counts as taken and which error comes back. The fixture joins two test actions by a
 * connector, and its run() puts one conversion on that connector and executes it with a stub
 * runner. The tests then read the result, the fixture's error and the inputs that each action
 * recorded. The ValueConversion tests at the end need no connector and call the converter directly
 * with plain values.
 */
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Exception.h"
#include "Tests/Conversion/ConversionTesting.h"

#include <thread>

namespace kestrune {

using testing::ElementsAre;

namespace {

// Has no workflow and ignores every report. Its run identifier is the one answer with content, so
// that a test can look for it in the log records.
class SilentRunner : public KTActionRunner {
public:
    std::shared_ptr<KTWorkflow> workflow() const override { return nullptr; }
    QString currentRunUUID() const override { return "the-run"; }
    void stopWithError(const Error&) override { }
    void actionDidRun(const std::shared_ptr<KTAction>&, const std::optional<Dictionary>&) override { }
    void logMessage(const QString&, KTLogLevel, const std::shared_ptr<KTAction>&) override { }
};

// The lambda holds the output by copy, since the action runs after this function has returned and
// its argument may be gone.
std::shared_ptr<TestAction> giving(const Value& output)
{
    return conversionAction("a", "b", [output](TestAction&, const Value&, Error*) { return output; });
}

// Reports an error and still returns a value, so a caller that looks only at the result would take
// the failure for success.
std::shared_ptr<TestAction> failing()
{
    return conversionAction("a", "b", [](TestAction&, const Value&, Error* error) {
        reportError(error, Error("test", 1, QString("Its own words")));
        return Value("partial");
    });
}

} // namespace

class ConversionRunning : public testing::Test {
protected:
    // The members have their initial values before this body runs, so both actions and the
    // connector exist when they are joined.
    ConversionRunning()
    {
        connector->setPointA(source->outputConnectionPoints().first());
        connector->setPointB(target->inputConnectionPoints().first());
    }

    // The conversion stays in a member so that a test can compare it with the error's details or
    // ask for its path taken afterwards. The error is also the fixture's and isn't cleared between
    // two calls in one test.
    Value run(const KTConversion::Paths& paths)
    {
        conversion = std::make_shared<KTConversion>("test.from", "test.to", paths);
        connector->setConversions({ conversion });
        return KTConverter::executeConnector(*connector, "input", runner, &error);
    }

    const std::shared_ptr<TestAction> source = TestAction::create();
    const std::shared_ptr<TestAction> target = TestAction::create();
    const std::shared_ptr<KTActionConnector> connector = std::make_shared<KTActionConnector>();
    const std::shared_ptr<KTActionRunner> runner = std::make_shared<SilentRunner>();
    std::shared_ptr<KTConversion> conversion;
    Error error;
};

TEST_F(ConversionRunning, FitsDataToEachContainerAndRecordsEachStep)
{
    const auto list = giving(textList({ "first", "second" }));
    const auto single = TestAction::create({ .container = KTSingleContainer });
    const auto last = TestAction::create();
    const CapturedLog log;

    // The value changes shape at each step: "input" reaches the first action as a list of one, its
    // two texts shrink to "first" for the action that takes a single item, and that item is in a
    // list again at the end.
    EXPECT_EQ(run({ { list, single, last } }), Value(textList({ "first" })));
    EXPECT_THAT(list->inputs(), ElementsAre(Value(Array { "input" })));
    EXPECT_THAT(single->inputs(), ElementsAre(Value(Descriptor::text("first"))));

    // The name of the field is left open and only its value matters. Three records are expected,
    // as many as the path has actions.
    const auto isOfThisRun = testing::Contains(testing::Pair(testing::_, QString("the-run")));
    EXPECT_THAT(log.records(), testing::Contains(testing::Field(&Log::Record::fields, isOfThisRun)).Times(3));
    // A container name that isn't known gives nil, whereas an empty list has no first item to pick
    // and comes back as it was.
    EXPECT_TRUE(KTConverter::convertValueToContainerType("input", "Bag").isNil());
    EXPECT_EQ(KTConverter::convertValueToSingle(Array {}), Value(Array {}));
}

TEST_F(ConversionRunning, AnActionsErrorNamesTheConversionAndNoFallbackUndoesIt)
{
    const auto fallback = giving("rescued");
    run({ { failing() }, { fallback } });

    EXPECT_EQ(error.code(), KTConversionActionError);
    EXPECT_EQ(error.description(), "The workflow has stopped because an error occurred while converting the data.");
    EXPECT_EQ(error.failureReason(), "An error occurred while converting “test.from” to “test.to.”");
    EXPECT_EQ(error.details()[KTConversionErrorKey].as<KTConversion>(), conversion);
    // The second path does run after the failure, yet the error stays set and the path taken
    // remains the preferred one.
    EXPECT_EQ(fallback->inputs().size(), 1);
    EXPECT_EQ(conversion->pathTaken(), conversion->preferredPath());
}

TEST_F(ConversionRunning, AnExceptionEndsThePathAndFreesTheAction)
{
    // The return type has to be written out, because a lambda that only throws would be deduced to
    // return void.
    const auto throwing = conversionAction(
        "a", "b", [](TestAction&, const Value&, Error*) -> Value { throw Exception("Test", "It broke."); });
    const auto third = giving("late");

    EXPECT_TRUE(run({ { giving("early"), throwing, third } }).isNil());
    EXPECT_EQ(error.code(), KTActionExceptionError);
    EXPECT_EQ(error.failureReason(), "It broke.");
    EXPECT_TRUE(third->inputs().isEmpty());
    // The runner must be cleared on the way out of an exception too, or the action would keep
    // pointing at a run that has ended.
    EXPECT_EQ(throwing->runner(), nullptr);
}

TEST_F(ConversionRunning, AnEmptyResultFallsBackToTheNextPath)
{
    const KTConversionPath fruitful { giving("found") };
    const auto unneeded = giving("more");

    // An empty array and an empty descriptor list both count as no result, so the first two paths
    // are passed over. The third yields "found", and the fourth is never started.
    EXPECT_EQ(run({ { giving(Array {}) }, { giving(Descriptor::list()) }, fruitful, { unneeded } }),
        Value(Array { "found" }));
    EXPECT_FALSE(error);
    EXPECT_EQ(conversion->pathTaken(), fruitful);
    EXPECT_TRUE(unneeded->inputs().isEmpty());
    // With no further path to try, the empty result is itself the answer and not nil.
    EXPECT_EQ(run({ { giving(Array {}) } }), Value(Array {}));
}

TEST_F(ConversionRunning, AnInvalidConnectorRunsNothing)
{
    const auto action = giving("output");
    // Disabling one end makes the connector invalid, although its conversion has a path that would
    // work.
    target->setDisabled(true);

    EXPECT_TRUE(run({ { action } }).isNil());
    EXPECT_EQ(error.code(), KTNoConversionError);
    EXPECT_TRUE(action->inputs().isEmpty());
}

TEST_F(ConversionRunning, ACallFromAnotherThreadDoesNotDisturbOneUnderWay)
{
    QList<std::shared_ptr<KTActionRunner>> runnersSeen;
    KTConversionPath path;
    Value meanwhile;
    // The lambda refers to the path that it is being appended to, which is complete by the time
    // the action runs. Only the input "input" starts the second call, and that call passes
    // "variable", so the nesting stops at one level.
    path.append(conversionAction("a", "b", [&](TestAction& action, const Value& input, Error*) {
        if (input == Array { "input" })
            std::jthread([&] { meanwhile = KTConverter::executeConversionPath(path, nullptr, "variable", nullptr); });
        runnersSeen.append(action.runner());
        return input;
    }));

    EXPECT_EQ(run({ path }), Value(Array { "input" }));
    EXPECT_EQ(meanwhile, Value(Array { "variable" }));
    // The temporary thread joins at the end of its statement, so the inner call records its null
    // runner before the outer one records its own. The outer action must still see its runner
    // after the inner call has finished.
    EXPECT_THAT(runnersSeen, ElementsAre(nullptr, runner));
    EXPECT_EQ(path.first()->realAction()->runner(), nullptr);
}

TEST(ValueConversion, GuessesTheTypeOfAValue)
{
    const QString file = scratchFile("file");
    // Being a path depends on what exists: a missing file is plain text, and so is ".", though it
    // names a folder. The array with a file first counts as paths despite the text after it, an
    // empty array counts as text, and a number has no type.
    const std::pair<Value, const char*> cases[] {
        { Array {}, TypeId::CocoaString },
        { Array { file, "text" }, TypeId::CocoaPath },
        { scratchPath("missing"), TypeId::CocoaString },
        { ".", TypeId::CocoaString },
        { QUrl("https://example.org"), TypeId::CocoaURL },
        { AttributedText("text"), TypeId::CocoaAttributedString },
        { Descriptor::list(), TypeId::ScriptObject },
        { aliasList({ file }), TypeId::ScriptAlias },
        { Descriptor::plainText("text"), TypeId::ScriptText },
        { 7, "" },
    };
    for (const auto& [value, type] : cases)
        EXPECT_EQ(KTConverter::bestGuessOfTypeOfData(value), type) << value;
}

TEST(ValueConversion, GivesTheSameValueWhereNothingIsToDoAndNilOnFailure)
{
    auto converter = converterWith({ failing() });
    const Value paths = Array { scratchFile("file") };

    // Identity is a stricter test than equality here: where the types already fit, the very same
    // value must come back and not a converted equal.
    EXPECT_TRUE(converter.convertValue(paths, TypeId::CocoaString).isIdenticalTo(paths));
    EXPECT_TRUE(converter.convertValue(paths, TypeId::ScriptPDFAlias, TypeId::ScriptImageAlias).isIdenticalTo(paths));
    EXPECT_EQ(converter.convertValue(7, "*"), Value(7));
    EXPECT_EQ(converter.convertValue(aliasList(paths.toStringList()), TypeId::CocoaPath), paths);
    // A number has no type that can be guessed, so a real target fails, while "*" above accepts it
    // unchanged.
    EXPECT_TRUE(converter.convertValue(7, TypeId::CocoaString).isNil());
    EXPECT_TRUE(converter.convertValue(paths, "test.undeclared").isNil());
    // The failing action returns "partial", but its error turns the whole answer into nil.
    EXPECT_TRUE(converter.convertValue(paths, "a", "b").isNil());
}

} // namespace kestrune
