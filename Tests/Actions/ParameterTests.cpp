/*
 * Checks how parameters and workflow variables work together before, during and after a run.
 * Stored values may hold variable tokens, and a run works on an evaluated set while the stored one
 * stays as it was. Other tests follow values from a finished action into its bound variables, and
 * variables into saved and pasted definitions. The fixture puts actions and variables into one
 * workflow, because tokens are resolved against the variables found there.
 */
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Tests/Actions/ActionTesting.h"

#include <QDir>

namespace kestrune {
namespace {

using namespace KTParameterPropertyKey;

class Parameters : public testing::Test {
protected:
    std::shared_ptr<KTVariable> addVariable(const char* identifier, const Value& value)
    {
        return workflow->addVariable(std::make_shared<KTVariable>("Variable", identifier, value));
    }

    template <class T = TestAction>
    std::shared_ptr<T> addAction(const Dictionary& parameters, const Dictionary& properties)
    {
        auto action
            = T::create({ .parameters = parameters, .extra = { { KTActionKey::ParameterProperties, properties } } });
        workflow->addAction(action);
        return action;
    }

    const std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
};

TEST_F(Parameters, VariablesAreEvaluatedForARun)
{
    const auto text = addVariable(KTVariableIdentifier::Text, "x");
    const QString token = text->UUIDWithVariableForm();
    // This variable's value is itself a token, which shows whether substituted text is evaluated a
    // second time.
    const QString quoting = addVariable(KTVariableIdentifier::Storage, token)->UUIDWithVariableForm();
    const auto path = addVariable(KTVariableIdentifier::Path, "~/folder");

    const struct {
        // Stored values marked "stale" must lose to a tokenized value or a selected variable.
        // "kept" stays because an empty selection counts as none.
        Value stored;
        Dictionary properties;
        // Replacement is a single pass: the quoting variable gives the bare token, which stays,
        // and the token after it gives "x". An unknown name is left as written, and "~" is
        // expanded only for a path pop-up.
        Value expected;
    } cases[] = {
        { "stale", { { TokenizedValue, Array { "a", token, "b" } } }, "axb" },
        { "stale", { { SelectedVariableUUID, text->UUID() } }, "x" },
        { "kept", { { SelectedVariableUUID, "" } }, "kept" },
        { "$(unknown) $(basename " + token + ")", {}, "$(unknown) $(basename x)" },
        { quoting + token, {}, token + "x" },
        { Array { token, 1 }, {}, Array { "x", 1 } },
        { "~/a", {}, "~/a" },
        { "~/a", { { IsPathPopUp, true } }, QDir::homePath() + "/a" },
        { "", { { IsPathPopUp, true }, { SelectedVariableUUID, path->UUID() } }, QDir::homePath() + "/folder" },
        { "", { { IsPathPopUp, true }, { SelectedVariableUUID, "gone" } }, "$(gone)" },
    };
    for (const auto& [stored, properties, expected] : cases) {
        const auto action = addAction({ { "key", stored } }, { { "key", properties } });
        EXPECT_EQ(action->createRuntimeParameters().value()["key"], expected);
        // Evaluation must not write back, or the token would be lost and later runs couldn't
        // follow the variable.
        EXPECT_EQ(action->parameters()["key"], stored);
    }
}

TEST_F(Parameters, AreThoseOfTheRunUntilTheActionReports)
{
    const auto variable = addVariable(KTVariableIdentifier::Text, "first");
    const QString token = variable->UUIDWithVariableForm();
    // An asynchronous action stays in its run until finishRunningWithError() is called, so the
    // state in between can be examined.
    const auto action = addAction<AsynchronousTestAction>(
        { { "field", token }, { "plain", token } }, { { "field", Dictionary { { TokenizedValue, token } } } });

    action->runWithInputLoopParent({});
    // Saving in the middle of a run must not disturb the values that the run is using.
    action->propertyList();
    EXPECT_EQ(action->parameters()["field"], "first");
    // During the run parameters() gives the evaluated value, while the key path still gives the
    // stored token.
    EXPECT_EQ(action->valueForKeyPath("parameters.field"), token);
    action->finishRunningWithError();
    EXPECT_EQ(action->parameters()["field"], token);

    // A repetition starts from the values of the one before.
    variable->setValue("second");
    action->runWithInputLoopParent({});
    // "field" has a tokenized value and is evaluated afresh to "second". "plain" has none, and the
    // first run already turned its token into "first", so nothing is left to replace.
    EXPECT_EQ(action->parameters(), (Dictionary { { "field", "second" }, { "plain", "first" } }));
}

TEST_F(Parameters, BoundVariablesReceiveTheirValuesWhenTheActionFinishes)
{
    const auto input = addVariable(KTVariableIdentifier::Storage, {});
    const auto output = addVariable(KTVariableIdentifier::Storage, {});
    const auto parameter = addVariable(KTVariableIdentifier::Text, "");
    // Input and output are bound through reserved parameter keys, in the same way as the ordinary
    // "key".
    const auto boundTo = [](const auto& variable) { return Dictionary { { BoundVariableUUID, variable->UUID() } }; };
    const auto action = addAction<AsynchronousTestAction>({ { "key", "value" } },
        { { KTActionInputParameter, boundTo(input) }, { KTActionOutputParameter, boundTo(output) },
            { "key", boundTo(parameter) } });

    action->runWithInputLoopParent("in");
    // The output must be set before the action finishes, because that is when the bound variables
    // receive their values.
    action->setOutput("out");
    action->finishRunningWithError();
    EXPECT_EQ(input->value(), "in");
    EXPECT_EQ(output->value(), "out");
    // The output variable takes over the provided types along with the value.
    EXPECT_EQ(output->providesDictionary(), action->providesDictionary());
    EXPECT_EQ(parameter->value(), "value");
}

TEST_F(Parameters, VariablesMarkTheSavedVersionAndTravelOnThePasteboard)
{
    // A token that names no variable of the workflow doesn't mark the version.
    const auto action = addAction({ { "key", "" } }, { { "key", Dictionary { { TokenizedValue, "$(unknown)" } } } });
    EXPECT_EQ(action->propertyList().value()[KTActionKey::ActionVersion], "1.0");

    const auto variable = addVariable(KTVariableIdentifier::Text, "x");
    const QString token = variable->UUIDWithVariableForm();
    // Both forms of content, pieces and plain text, hold the same token twice.
    for (const Value& content : { Value(Array { token, " ", token }), Value("a" + token + token) }) {
        action->parameterProperties().ensureDictionary("key").set(TokenizedValue, content);
        EXPECT_EQ(action->propertyList().value()[KTActionKey::ActionVersion], "v.1.0");
        // The variable is listed once for each occurrence, so duplicates are not merged.
        EXPECT_EQ(action->_definitionForPasteboard()[KTActionKey::VariablePropertyLists],
            Value(Array { variable->propertyList(), variable->propertyList() }));
    }
}

TEST(ParameterProperties, FollowTheParametersAndMakeTheBindingsTree)
{
    const Dictionary installed { { "beta", 1 }, { "Gamma", 1 }, { "alpha", 1 } };
    installShellAction({ .parameters = installed }, "");
    Dictionary parameters = installed.copy();
    parameters.set("foreign", 1);
    // "removed" belongs to no parameter and loses its properties, while "foreign" gains some. The
    // output key stays although it is no parameter.
    const auto action
        = KTAction::create<KTBundleAction>({ { KTActionKey::BundleIdentifier, TestActionInfo().bundleIdentifier() },
            { KTActionKey::Parameters, parameters },
            { KTActionKey::ParameterProperties,
                Dictionary { { "removed", Dictionary() }, { KTActionOutputParameter, Dictionary() } } } });
    EXPECT_THAT(action->parameterProperties().keys(),
        testing::UnorderedElementsAre("alpha", "beta", "Gamma", "foreign", KTActionOutputParameter));

    QStringList names;
    for (const Value& group : action->bindings()) {
        names.append(group["name"].toString());
        for (const Value& child : group["children"].toArray())
            names.append(child[Name].toString());
    }
    // "Action" and "Parameters" are the groups. Names are sorted without regard to case, as a
    // plain comparison would put "Gamma" first. "foreign" is left out because the installed action
    // doesn't declare it.
    EXPECT_THAT(names, testing::ElementsAre("Action", "Result", "Parameters", "alpha", "beta", "Gamma"));
    // The tree holds the very same dictionary and not an equal copy, so a change made through one
    // is seen through the other.
    EXPECT_TRUE(action->bindings()[1]["children"].toArray()[0].isIdenticalTo(action->parameterProperties()["alpha"]));
}

} // namespace
} // namespace kestrune
