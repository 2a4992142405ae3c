#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Platform/Objects/PropertyList.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Variables/TestVariables.h"

#include <QDir>

using namespace kestrune;
using testing::ElementsAre;

namespace {

KTVariablesRegistry& registry()
{
    return KTVariablesRegistry::sharedVariablesRegistry();
}

QString storedFile(const QString& name)
{
    return KTVariable::variablesDirectory() + "/" + name;
}

const QString yearToken = QString("$(%1)").arg(Id::CurrentYear);

} // namespace

TEST(VariablesRegistry, LoadsStoredTextsThatEmbedBuiltInAndStoredVariables)
{
    const ManualClock clock;
    writePropertyList(storedFile("any name"), storedText("A", yearToken + " $(B) $(unknown)"));
    writePropertyList(storedFile("B"), storedText("B", "b"));
    writePropertyList(storedFile("list"), Array { "no dictionary" });
    writeFile(storedFile("folder/garbage"), "x");
    writeFile(storedFile("garbage"), "x");

    const auto text = registry().variableWithUUID("A");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->evaluatedStringValue(true), "2014 b $(unknown)");
    EXPECT_THAT(registry().variableWithAllChildrenWithUUID("A")->children(),
        ElementsAre(registry().variableWithIdentifier(Id::CurrentYear), registry().variableWithUUID("B")));
}

TEST(VariablesRegistry, StopsAtACycleAmongStoredTexts)
{
    registry().addVariablesWithPropertyLists({ storedText("A", "a$(B)"), storedText("B", "b$(A)$(B)") });
    EXPECT_EQ(registry().variableWithUUID("A")->evaluatedStringValue(true), "ab$(A)$(B)");
    const auto resolved = registry().variableWithAllChildrenWithUUID("A");
    EXPECT_THAT(resolved->dependentVariables(), ElementsAre(registry().variableWithUUID("B")));
    EXPECT_EQ(resolved->copy()->evaluatedStringValue(true), "ab$(A)$(B)");
}

TEST(VariablesRegistry, WritesAndRemovesTheFilesOfEditableVariablesOnly)
{
    registry().addCustomVariableDictionary(storedText("A", yearToken));
    EXPECT_EQ(PropertyList::readFile(storedFile("A")), Value(storedText("A", yearToken)));
    // A stored variable is registered like every other, and nothing is filed apart.
    EXPECT_TRUE(registry().variables().contains(registry().variableWithUUID("A")));
    EXPECT_TRUE(registry().customVariables().isEmpty());

    const auto year = registry().variableWithIdentifier(Id::CurrentYear);
    const auto path = variableOf(Id::Path, "/tmp");
    registry().reallyAddVariables({ year, path });
    EXPECT_EQ(QDir(storedFile("")).entryList(QDir::Files).size(), 2);

    registry().reallyRemoveVariables({ year, path, registry().variableWithUUID("A") });
    EXPECT_TRUE(QDir(storedFile("")).isEmpty());
    EXPECT_EQ(registry().variableWithUUID(path->UUID()), nullptr);
    EXPECT_EQ(registry().variableWithUUID(year->UUID()), year);
}

TEST(VariablesRegistry, StoresTheBuiltInVariablesThatATextEmbedsByTheirIdentifiers)
{
    const ManualClock clock;
    const auto year = registry().variableWithIdentifier(Id::CurrentYear);
    const auto text = textOf({ "in ", year, ", ", variableOf(Id::Text, "x") });
    const Value value = text->value();
    registry().reallyAddVariables({ text });

    // A stored variable that it embeds keeps its UUID, which is the name of its own file.
    EXPECT_EQ(PropertyList::readFile(storedFile(text->UUID()))["value"],
        Value(Array { "in ", yearToken, ", ", value.toArray()[3] }));
    EXPECT_EQ(text->value(), value);

    // As the next process reads it.
    registry().removeVariable(text);
    registry().addVariablesWithPropertyLists({ PropertyList::readFile(storedFile(text->UUID())) });
    EXPECT_TRUE(registry().variableWithUUID(text->UUID())->evaluatedStringValue(true).startsWith("in 2014, "));
}

TEST(VariablesRegistry, GroupsTemplatesAndBuiltInVariablesByCategory)
{
    registry().addVariable(variableOf(Id::Text));
    QStringList summary;
    for (const KTVariableGrouping& category : registry().variablesByCategory()) {
        summary.append(QString("%1 %2").arg(category.name).arg(category.variables.size()));
        for (const auto& variable : category.variables)
            EXPECT_EQ(variable->icon().path().contains("SmartVariableSmall"), variable->isBuiltIn());
    }
    EXPECT_THAT(
        summary, ElementsAre("Date & Time 6", "Locations 20", "System 5", "Text & Data 2", "User 8", "Utilities 4"));
}

TEST(VariablesRegistry, RegistersAndGroupsTheVariablesOfApplications)
{
    const Dictionary declared { { "KTVariableName", "Song" }, { "KTVariableType", Id::Text },
        { "KTVariableValue", "la" } };
    KTApplicationRegistry::sharedApplicationRegistry().loadDefinition(std::make_shared<KTApplicationDefinition>(
        Dictionary {
            { "KTDocumentVersion", "1" }, { "KTApplication", "Player" }, { "KTLibraryVariables", Array { declared } } },
        nullptr));

    const auto& groupings = registry().variablesByApplication();
    const auto player = std::ranges::find(groupings, "Player", &KTVariableGrouping::name);
    ASSERT_NE(player, groupings.end());
    ASSERT_EQ(player->variables.size(), 1);
    EXPECT_EQ(registry().variableWithUUID(player->variables.first()->UUID()), player->variables.first());
}
