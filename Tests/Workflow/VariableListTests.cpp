/*
 * Checks how a workflow keeps its variables: adding, naming, finding, setting, removing and
 * loading them. The helpers make variables outside the workflow, and addVariable() returns the one
 * that the workflow holds, so the tests can tell the two apart. Values that embed other variables
 * refer to them by UUID, and several tests read a value back to show that the reference leads to
 * the held variable.
 */
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Tests/Workflow/WorkflowFixture.h"

namespace kestrune {
namespace {

using testing::ElementsAre;

class VariableList : public WorkflowFixture {
protected:
    static std::shared_ptr<KTVariable> text(const QString& name, const Value& value = "")
    {
        return std::make_shared<KTVariable>(name, KTVariableIdentifier::Text, value);
    }
    // Each call makes a new object with the same identifier, so a match in the tests is one of
    // identifier, not of object.
    static std::shared_ptr<KTVariable> builtIn()
    {
        return std::make_shared<KTVariable>(KTVariablesRegistry::builtInVariableIdentifiers().first());
    }
};

TEST_F(VariableList, AddingAnnouncesACopy)
{
    Value notified, names;
    const auto notifications = NotificationCenter::observe(
        KTWorkflowDidAddVariableNotification, [&](const Notification& note) { notified = note.object; });
    const auto observation = workflow->observe("variableNames", [&](const Change& change) { names = change.newValue; });

    const auto outside = text("Text");
    const auto first = workflow->addVariable(outside);
    // The same outside object gives a second copy, renamed "Text 1". Passing a variable that is
    // already held returns it and announces nothing, hence only two "didAddVariable" below.
    const auto second = workflow->addVariable(outside);
    EXPECT_EQ(workflow->addVariable(first), first);

    EXPECT_FALSE(workflow->containsVariable(outside));
    EXPECT_EQ(names, (Array { "Text", "Text 1" }));
    EXPECT_EQ(notified, (Dictionary { { "variable", second }, { "workflow", workflow } }));
    EXPECT_THAT(presenter->messages, ElementsAre("showVariables", "didAddVariable", "didAddVariable"));
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST_F(VariableList, ATakenNameGetsTheNextFreeNumber)
{
    // Names are taken as given here, even an empty one; only addVariable() renames.
    workflow->setVariables(
        { text("Date"), text("Date 1"), text("Date 3"), text("Top 0"), text("Take 2b"), text("5"), text("") });
    EXPECT_FALSE(workflow->variableNames().contains("")) << "a variable without a name has none to list";
    // Each added variable stays for the following rounds. "Date" passes over the taken "Date 1" to
    // "Date 2", "Date 3" counts on to "Date 4", "Top 0" keeps its zero and gets a number after it,
    // and a name that is only a number counts up, from "5" to "6".
    for (const auto& [name, expected] : { std::pair("Date", "Date 2"), { "Date 3", "Date 4" }, { "Top 0", "Top 0 1" },
             { "Take 2b", "Take 2" }, { "5", "6" }, { "", "1" } })
        EXPECT_EQ(workflow->addVariable(text(name))->name(), expected);
}

TEST_F(VariableList, ABuiltInVariableIsHeldOnce)
{
    EXPECT_TRUE(workflow->wouldAddVariable(builtIn()));
    const auto held = workflow->addVariable(builtIn());
    EXPECT_FALSE(workflow->wouldAddVariable(builtIn()));
    // A second one is not copied or renamed: the held one comes back.
    EXPECT_EQ(workflow->addVariable(builtIn()), held);
    EXPECT_THAT(workflow->variablesMatchingIdentifier("co?.*"), ElementsAre(held));
    // A built-in variable refuses a value from outside.
    EXPECT_FALSE(workflow->setValue("x", held->name()));
}

TEST_F(VariableList, ATextBringsItsChildrenAndLosesOneThatIsRemoved)
{
    const auto child = text("Who", "world");
    const auto parent = text("Greeting", Array { "hello ", child->UUIDWithVariableForm() });
    parent->addChild(child);
    const auto added = workflow->addVariable(parent);

    // "Who" was never added by itself; it came along with its parent. The new greeting shows that
    // the held parent reads the held child.
    EXPECT_TRUE(workflow->setValue("there", "Who"));
    EXPECT_EQ(workflow->valueForVariableWithName("Greeting"), "hello there");

    Value notified;
    const auto notifications = NotificationCenter::observe(
        KTWorkflowDidRemoveVariableNotification, [&](const Notification& note) { notified = note.object; });
    const auto removed = workflow->variableWithName("Who");
    workflow->removeVariable(removed);
    EXPECT_EQ(notified["variableUUID"], removed->UUID());
    // Removal also reaches into the other variables, so the parent does not keep a child that the
    // workflow no longer has.
    EXPECT_FALSE(added->hasChildren());
}

TEST_F(VariableList, AnAmbiguousNameIsRefused)
{
    workflow->setVariables({ text("Twin", "a"), text("Twin", "b") });
    // Setting or reading a value by a shared name is refused, but variableWithName() still returns
    // the first match.
    EXPECT_FALSE(workflow->setValue("c", "Twin"));
    EXPECT_TRUE(workflow->valueForVariableWithName("Twin").isNil());
    EXPECT_EQ(workflow->variableWithName("Twin")->value(), "a");
}

TEST_F(VariableList, LoadedTextsFindTheVariablesThatTheyEmbed)
{
    const auto child = text("Who", "world");
    // The parent stands before the child it embeds, so loading must not depend on the order of the
    // list.
    const Array saved { text("Greeting", Array { "hello ", child->UUIDWithVariableForm() })->propertyList(),
        child->propertyList() };

    const auto document = KTWorkflow::create();
    document->loadVariablesFromWorkflowDocument(saved);
    EXPECT_EQ(document->valueForVariableWithName("Greeting"), "hello world");
    // Loading a document is not an edit.
    EXPECT_FALSE(document->hasUnsavedChanges());

    const Dictionary newUUIDs = workflow->loadVariablesFromCustomAction(saved);
    // Variables from a custom action get new UUIDs, and the result maps each old one to its new
    // one. The embedded reference must follow, or the greeting below would lose "world".
    EXPECT_EQ(newUUIDs[child->UUID()], workflow->variableWithName("Who")->UUID());
    EXPECT_FALSE(workflow->containsVariable(child));
    EXPECT_EQ(workflow->valueForVariableWithName("Greeting"), "hello world");
}

} // namespace
} // namespace kestrune
