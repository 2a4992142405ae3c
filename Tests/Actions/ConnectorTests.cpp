/*
 * Checks how two actions are joined: where a connection point gets its type, which conversion a
 * connector selects and runs, and what saving, copying and disconnecting do to the links. The
 * fixture joins the first output point of a source to the first input point of a target.
 * Conversions are chains of test actions that each append a plus sign, so the result text shows
 * how many steps ran.
 */
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Conversion/KTConversion.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Actions/ActionTesting.h"

namespace kestrune {
namespace {

/// A conversion whose every step appends a "+".
std::shared_ptr<KTConversion> conversionOfLength(int length, const Error& error = {})
{
    KTConversionPath path;
    while (path.size() < length) {
        path.append(TestAction::create(
            { .container = KTSingleContainer }, [](const Value& input) { return Value(input.toString() + '+'); }));
    }
    // Length 0 gives a conversion without paths, not one with an empty path.
    // RunsTheSelectedConversion relies on it to return its input unchanged.
    return std::make_shared<KTConversion>(
        "a", "b", length > 0 ? KTConversion::Paths { path } : KTConversion::Paths(), error);
}

class Connector : public testing::Test {
protected:
    Connector()
    {
        connector->setPointA(pointA);
        connector->setPointB(pointB);
    }

    const std::shared_ptr<KTAction> source = TestAction::create({ .name = "Source" });
    const std::shared_ptr<KTAction> target = TestAction::create({ .name = "Target" });
    // Members are initialised in the order of their declaration, so both actions must stay above
    // the points taken from them.
    const std::shared_ptr<KTConnectionPoint> pointA = source->outputConnectionPoints().first();
    const std::shared_ptr<KTConnectionPoint> pointB = target->inputConnectionPoints().first();
    const std::shared_ptr<KTActionConnector> connector = std::make_shared<KTActionConnector>();
};

TEST(ConnectionPoint, TakesItsTypeFromTheAction)
{
    const auto action = TestAction::create({ .accepts = { "x.one", "*" }, .provides = { "x.one", "x.two" } });
    const auto input = action->inputConnectionPoints().first();
    const auto output = action->outputConnectionPoints().first();
    EXPECT_EQ(input->UTIType(), "x.one");
    EXPECT_EQ(input->typeDisplayName(), "");

    // The display name stays empty until the action is told that it will open.
    action->willOpen();
    EXPECT_EQ(input->typeDisplayName(), "Anything");
    action->setIgnoresInput(true);
    EXPECT_EQ(input->typeDisplayName(), "Input Ignored");

    output->setUTIType("x.two");
    EXPECT_EQ(output->typeDisplayName(), "x.two");
    output->resetToDefault();
    EXPECT_EQ(output->UTIType(), "x.one");

    const auto passing = TestAction::create(passThrough);
    // With nothing declared the point still reports "*", while the action's own dictionary stays
    // empty.
    EXPECT_EQ(passing->inputConnectionPoints().first()->typeDictionary(), typeDictionary({ "*" }));
    EXPECT_EQ(passing->acceptsDictionary(), typeDictionary({}));
}

TEST(ConnectionPoint, AnOutputTypeChosenDuringARunResetsThePointOnTheMainThread)
{
    const auto action = TestAction::create({ .provides = { "x.one", "x.two" } });
    const auto point = action->outputConnectionPoints().first();
    const auto connector = std::make_shared<KTActionConnector>();
    connector->setPointA(point);
    std::atomic<bool> wasResetOnMainThread = false;
    // The flag stays false both when the reset comes on another thread and when it doesn't come at
    // all.
    const Subscription reset
        = point->observe("connector", [&](const Change&) { wasResetOnMainThread = MainThread::isCurrent(); });

    std::atomic<bool> isChosen = false;
    std::thread run([&] {
        action->setSelectedOutputType("x.two");
        isChosen = true;
    });
    // Wait before joining: if the setter needs the main thread to carry out the reset, an
    // immediate join would leave each thread waiting for the other. The flag is set only after the
    // setter has returned.
    EXPECT_TRUE(waitUntil([&] { return isChosen.load(); }));
    run.join();
    EXPECT_TRUE(wasResetOnMainThread);
    // The reset drops the connector from the point, but the type that was chosen stays.
    EXPECT_FALSE(point->connector());
    EXPECT_EQ(action->selectedOutputType(), "x.two");
}

TEST_F(Connector, SelectsTheFirstOfTheShortestSoundConversions)
{
    const auto failed = conversionOfLength(1, KTError(KTNoConversionError, "None"));
    // The lengths are 2, 1, 1 and 1. Index 1 is among the shortest but carries an error, so index
    // 2 is selected, ahead of the equally short index 3.
    connector->setConversions({ conversionOfLength(2), failed, conversionOfLength(1), conversionOfLength(1) });
    EXPECT_EQ(connector->selectedConversion(), connector->conversions()[2]);
    EXPECT_TRUE(connector->isValid());

    // A disabled target makes the connector invalid. A runtime point B on an enabled action then
    // counts in place of the target's point.
    target->setDisabled(true);
    EXPECT_FALSE(connector->isValid());
    const auto next = TestAction::create();
    connector->setRuntimePointB(next->inputConnectionPoints().first());
    EXPECT_TRUE(connector->isValid());

    connector->setConversions({ failed });
    EXPECT_FALSE(connector->selectedConversion() || connector->isValid());
}

TEST_F(Connector, RunsTheSelectedConversion)
{
    // No conversions are set yet, so the result is nil and not the input.
    EXPECT_TRUE(connector->runWithInput("a").isNil());
    connector->setConversions({ conversionOfLength(0) });
    EXPECT_EQ(connector->runWithInput("a"), "a");

    const CapturedLog log;
    UserDefaults::standard().set("KTLogConversionPaths", true);
    connector->setConversions({ conversionOfLength(2) });
    EXPECT_EQ(connector->runWithInput("a"), "a++");
    EXPECT_TRUE(log.contains("from action \"Source\" to action \"Target\""));
}

TEST_F(Connector, IsSavedCopiedAndDisconnected)
{
    // Each end is saved as two UUIDs joined by " - ", and here both are the action's own.
    const auto twice = [](const auto& action) { return action->UUID() + " - " + action->UUID(); };
    EXPECT_EQ(connector->propertyList(), (Dictionary { { "from", twice(source) }, { "to", twice(target) } }));

    const auto copy = connector->copy();
    // The copy has points of its own that lead back to it, so the original's points still lead to
    // the original.
    EXPECT_EQ(copy->pointA()->connector(), copy);
    EXPECT_EQ(copy->runtimePointB()->runtimeConnector(), copy);
    EXPECT_EQ(pointA->connector(), connector);

    connector->disconnect();
    EXPECT_FALSE(pointA->connector() || pointB->connector() || connector->propertyList());
}

} // namespace
} // namespace kestrune
