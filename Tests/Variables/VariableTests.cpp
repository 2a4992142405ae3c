#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Files.h"
#include "Tests/Variables/TestVariables.h"

#include <QDir>

using namespace kestrune;
using testing::ElementsAre;

TEST(Variable, KeepsInItsPropertyListOnlyWhatTheUserCanEdit)
{
    const std::pair<const char*, QStringList> cases[] = {
        { Id::TextChild, { "UUID", "identifier", "name", "value" } },
        { Id::Path, { "UUID", "identifier", "name", "value" } },
        { Id::Storage, { "UUID", "identifier", "name" } },
        { Id::StorageChild, { "UUID", "identifier" } },
        { Id::TextTemplate, { "UUID", "identifier" } },
        { Id::HostName, { "UUID", "identifier" } },
        { Id::None, { "UUID", "identifier" } },
    };
    for (const auto& [identifier, keys] : cases) {
        const Dictionary saved = variableOf(identifier, "value")->propertyList();
        EXPECT_EQ(saved.keys(), keys) << identifier;
        EXPECT_EQ(KTVariable::fromPropertyList(saved)->propertyList(), saved) << identifier;
    }
}

TEST(Variable, ReadsAPropertyListThatIsIncompleteOrOutOfDate)
{
    const auto bare = KTVariable::fromPropertyList({ { "name", 7 }, { "UUID", Array() } });
    EXPECT_TRUE(bare->isText());
    EXPECT_EQ(bare->name(), "New Variable");
    EXPECT_EQ(bare->value(), Value(""));
    EXPECT_EQ(bare->UUID().size(), 36);

    const auto home
        = KTVariable::fromPropertyList({ { "identifier", Id::HomeFolder }, { "name", "Old" }, { "value", "/old" } });
    EXPECT_EQ(home->name(), "Home");
    EXPECT_EQ(home->value(), Value(QDir::homePath() + "/"));
}

TEST(Variable, TurnsFromATemplateOrAChildIntoItsPlainKind)
{
    const struct {
        const char *from, *to, *type, *value;
    } cases[] = {
        { Id::PathTemplate, Id::Path, "com.vantrel.cocoa.path", "~/Desktop" },
        { Id::VantrelScriptTemplate, Id::VantrelScript, "com.vantrel.vantrelscript.object", "\"Text\"" },
        { Id::CurrentDateTemplate, Id::CurrentDate, "com.vantrel.cocoa.string", "M/d/yy" },
        { Id::StorageTemplate, Id::Storage, "com.vantrel.cocoa.string", "own" },
        { Id::PathChild, Id::Path, "com.vantrel.cocoa.path", "own" },
        { Id::HomeFolder, Id::HomeFolder, "com.vantrel.cocoa.string", "own" },
    };
    for (const auto& row : cases) {
        const auto variable = variableOf(row.from, "own");
        variable->convertTemplateIdentifier();
        EXPECT_EQ(variable->identifier(), row.to);
        EXPECT_EQ(variable->type(), row.type);
        EXPECT_EQ(variable->value(), Value(row.value));
    }
}

TEST(Variable, AnnouncesOnlyARealChangeOfNameOrValue)
{
    const auto variable = variableOf(Id::Text, "a");
    int count = 0;
    const auto observation = NotificationCenter::observe(KTVariableChangedNotification,
        [&](const Notification& notification) { count += notification.object.as<KTVariable>() == variable; });
    variable->setValue("a");
    variable->setName("Name");
    variable->setIdentifier(Id::Path);
    EXPECT_EQ(count, 0);

    Array pieces { "b" };
    variable->setValue(pieces);
    variable->setName(std::nullopt);
    EXPECT_EQ(count, 2);
    pieces.append("c");
    EXPECT_EQ(variable->value(), Value(Array { "b" }));
}

TEST(Variable, RefusesAChildThatWouldMakeItEmbedItself)
{
    const auto inner = textOf({ "x" });
    const auto outer = textOf({ textOf({ inner }) });
    const auto twin = KTVariable::fromPropertyList(inner->propertyList());
    for (const auto& child : KTVariableList { nullptr, inner, twin, outer })
        EXPECT_FALSE(inner->addChild(child));
    EXPECT_FALSE(variableOf(Id::Path)->addChild(inner));
    EXPECT_FALSE(inner->hasChildren());
    EXPECT_EQ(outer->dependentVariables().size(), 2);
}

TEST(Variable, RewritesItsTokensWhenChildrenAreCopiedOrRemoved)
{
    const auto child = textOf({ "<", variableOf(Id::Text, "leaf"), ">" });
    const auto text = textOf({ child, "-", child });
    const auto deep = text->copy();
    const auto shallow = text->copy(false);
    child->setValue("changed");

    EXPECT_NE(deep->UUID(), text->UUID());
    EXPECT_EQ(deep->evaluatedStringValue(true), "<leaf>-<leaf>");
    EXPECT_EQ(shallow->evaluatedStringValue(true), "changed-changed");

    text->removeChild(child);
    EXPECT_EQ(text->value(), Value(Array { "-" }));
    shallow->setValue(shallow->value().toArray().join());
    shallow->removeChild(child);
    EXPECT_EQ(shallow->value(), Value("-"));
}

TEST(Variable, SurvivesAnArchiveWithItsChildrenAndIcon)
{
    const auto text = textOf({ "a", variableOf(Id::Text, "b") });
    text->setIcon(KTVariablesRegistry::iconForVariableWithIdentifier(Id::Text));
    const auto decoded = Archive::decode(*Archive::encode(text))->as<KTVariable>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->propertyList(), text->propertyList());
    EXPECT_THAT(decoded->icon().path().toStdString(), testing::EndsWith("/VariableSmall.svg"));
    EXPECT_EQ(decoded->evaluatedStringValue(true), "ab");
}

TEST(Variable, NeverUsesItsUUIDAsAPath)
{
    const QString victim = writeFile(Files::parent(KTVariable::variablesDirectory()) + "/victim", "kept");
    for (const QString& uuid : { QString("../victim"), victim, QString("."), QString("..") }) {
        const auto variable = KTVariable::fromPropertyList(storedText(uuid, "x"));
        EXPECT_FALSE(variable->writeToDisk());
        EXPECT_FALSE(variable->removeFromDisk());
    }
    EXPECT_EQ(readFile(victim), "kept");
}

TEST(Variable, IsNotStoredWhereAFileTakesTheFoldersPlace)
{
    writeFile(KTVariable::variablesDirectory(), "kept");
    EXPECT_FALSE(variableOf(Id::Text)->writeToDisk());
    EXPECT_EQ(readFile(KTVariable::variablesDirectory()), "kept");
}

TEST(Variable, OffersItsCachedTextAndEditingInItsMenu)
{
    using Item = KTVariableMenuItem;
    const Item edit { Item::Role::EditVariable, "Edit…" };
    const auto text = variableOf(Id::Text, "hello");
    EXPECT_THAT(text->menu(), ElementsAre(edit));
    text->evaluatedValue(true);
    EXPECT_THAT(
        text->menu(), ElementsAre(Item { Item::Role::CachedText, "hello" }, Item { Item::Role::Separator }, edit));
    EXPECT_TRUE(variableOf(Id::HostName)->menu().isEmpty());

    EXPECT_TRUE(variableOf(Id::CurrentDate)->_descriptionViewItem().summary.startsWith("Specifies todayʼs date"));
    EXPECT_EQ(variableOf(Id::Storage)->userDescription(), "");
}
