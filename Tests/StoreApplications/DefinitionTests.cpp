/*
 * Checks the shipped application definitions against a table of expectations and against each
 * application's own scripting dictionary. The first test walks the table: for each application it
 * compares the form, generic actions, elements and script names, then compiles the script
 * templates with sample arguments. The second looks up single type names, enumeration values and a
 * tooltip through the registry. Nothing here runs a script; compiling is the furthest it goes.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Script.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

struct ExpectedElement {
    // The plural is also put into the script templates, as in "tracks of i", so it has to be a
    // term that the application's dictionary knows.
    const char* plural;
    const char* container;
    const char* type;
};

/// What each application's definition offers to find, and the generic actions that it declares.
struct ExpectedDefinition {
    const char* application = nullptr;
    // Decides both the expected kind of definition and whether the action names carry the KT
    // prefix.
    bool isNewerForm = false;
    // Compared by position, so the order has to be that of the definition. The first entry also
    // supplies the container and plural for the "find every" templates.
    QList<ExpectedElement> elements;
    // Has to be in sorted order with "Provides" first, because the test sorts the actual keys
    // before comparing and skips the first entry when compiling. Capitals sort before small
    // letters, which puts "Provides" ahead of "filter items".
    QStringList scripts;
};

const ExpectedDefinition definitions[] {
    { "Melvary", false,
        { { "tracks", "playlist", "com.vantrel.melvary.track-object" },
            { "playlists", "source", "com.vantrel.melvary.playlist-object" },
            { "sources", "application", "com.vantrel.melvary.source-object" } },
        { "Provides", "filter items", "find items" } },
    { "Lumisto", true,
        { { "photos", "album", "com.vantrel.lumisto.photo-object" },
            { "albums", "application", "com.vantrel.lumisto.album-object" } },
        { "Provides", "filter items", "find every item", "find items" } },
    { "Mail", false,
        { { "messages", "mailbox", "com.vantrel.mail.message-object" },
            { "mailboxes", "account", "com.vantrel.mail.mailbox-object" },
            { "accounts", "application", "com.vantrel.mail.account-object" } },
        { "Provides", "filter items", "find every item", "find every message item",
            "find every message item in mailbox", "find items" } },
    { "Horavel", true,
        { { "events", "calendar", "com.vantrel.horavel.event-object" },
            { "todos", "calendar", "com.vantrel.horavel.todo-object" },
            { "calendars", "application", "com.vantrel.horavel.calendar-object" } },
        { "Provides", "filter items", "find every item", "find items" } },
    { "Contacts", true,
        { { "people", "application", "com.vantrel.addressbook.person-object" },
            { "groups", "application", "com.vantrel.addressbook.group-object" } },
        { "Provides", "filter items", "find every item", "find items" } },
};

// The two forms keep their actions differently: one as a plain list of names, the other as the
// keys of a dictionary.
QStringList declaredActions(const KTApplicationDefinition& definition)
{
    if (definition.isBrisalDefinition())
        return definition.definition()["supported generic actions"].toStringList();
    QStringList keys = definition.definition()["KTDefinedActions"].toDictionary().keys();
    // This key sits among the actions but describes the elements, so it must not be counted as
    // one.
    keys.removeAll("KTElements");
    return keys;
}

TEST(StoreApplicationDefinitions, DescribeWhatTheApplicationsHave)
{
    // A property whose type is not listed here fails the test, so a new type has to be added here
    // as well.
    const QStringList types { "string", "number", "data size", "date", "rating", "boolean", "enumeration",
        "container" };
    for (const ExpectedDefinition& expected : definitions) {
        SCOPED_TRACE(expected.application);
        const auto definition
            = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(expected.application);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->isQuenmarDefinition(), expected.isNewerForm);
        const QStringList generic = declaredActions(*definition);
        // Compared as sets, since the order of declaration does not matter. Mail, for example, has
        // to give FindItemsAction and FilterItemsAction, and Horavel the same two with the KT
        // prefix.
        EXPECT_EQ(QSet<QString>(generic.begin(), generic.end()),
            (QSet<QString> { expected.isNewerForm ? "KTFindItemsAction" : "FindItemsAction",
                expected.isNewerForm ? "KTFilterItemsAction" : "FilterItemsAction" }));

        // Every name that the rows write into a script is one of the application's own.
        const ScriptingDictionary& dictionary = ScriptingApplication::withName(expected.application)->dictionary();
        const Array elements = definition->elements();
        // The loop indexes both lists together, so a difference in length has to stop the test
        // here.
        ASSERT_EQ(elements.size(), expected.elements.size());
        for (qsizetype index = 0; index < elements.size(); ++index) {
            const Value element = elements[index];
            EXPECT_EQ(element["KTPluralName"], expected.elements[index].plural);
            EXPECT_EQ(element["KTContainer"], expected.elements[index].container);
            EXPECT_EQ(element["KTProvides"]["Types"], Value(Array { expected.elements[index].type }));
            EXPECT_TRUE(dictionary.classWithPlural(element["KTPluralName"].toString()));
            for (const Value& property : element["KTProperties"].toArray()) {
                const QString name = property["KTName"].toString();
                EXPECT_TRUE(types.contains(property["KTType"].toString())) << name.toStdString();
                const bool isContainer = property["KTType"] == "container";
                // A container property bears the name of a class, such as a playlist, and is
                // looked up among the classes; other properties are looked up by property name.
                // The bool conversions give both branches one type.
                EXPECT_TRUE(isContainer ? bool(dictionary.classNamed(name)) : bool(dictionary.propertyCode(name)))
                    << name.toStdString();
                for (const QString& value : property["enumeration"].toStringList())
                    EXPECT_TRUE(dictionary.enumeratorCode(value)) << value.toStdString();
            }
        }

        QStringList scripts = definition->scripts().keys();
        scripts.sort();
        EXPECT_EQ(scripts, expected.scripts);
        // The first entry, "Provides", is not a script template, so it is left out.
        for (const QString& key : expected.scripts.sliced(1)) {
            const ExpectedElement& first = expected.elements.first();
            // The "find every" templates take a container and an expression over the loop variable
            // i: for Mail these are "mailbox" and "messages of i". The other templates take just
            // the application and a piece of script, for which "get 1" is enough to compile.
            const QString source = key.startsWith("find every")
                ? formatString(definition->scripts()[key].toString(), expected.application, first.container,
                    QString(first.plural) + " of i")
                : formatString(definition->scripts()[key].toString(), expected.application, "get 1");
            Error error;
            // Compiling shows that the filled template is valid script, without needing any items
            // to exist.
            EXPECT_TRUE(Script(source).compile(&error))
                << key.toStdString() << ": " << error.description().toStdString();
        }
    }
}

TEST(StoreApplicationDefinitions, KeepTheirTypeNamesValueNamesAndTips)
{
    auto& registry = KTApplicationRegistry::sharedApplicationRegistry();
    EXPECT_EQ(registry.nameForDefinedType("com.vantrel.melvary.track-object"), "Melvary tracks");

    const auto sources = registry.definitionForApplicationName("Melvary")->dictionaryForElementName("source");
    ASSERT_TRUE(sources);
    // The index is the property's position in the definition, so moving properties there breaks
    // these lookups. Here the value only has to be among the names, while for albums below the
    // whole list has to match in order.
    EXPECT_TRUE((*sources)["KTProperties"].toArray()[1]["enumeration"].toStringList().contains("shared library"));
    const auto albums = registry.definitionForApplicationName("Lumisto")->dictionaryForElementName("album");
    ASSERT_TRUE(albums);
    EXPECT_EQ((*albums)["KTProperties"].toArray()[1]["enumeration"], Value(Array { "library album", "regular album" }));
    const auto photos = registry.definitionForApplicationName("Lumisto")->dictionaryForElementName("photo");
    EXPECT_EQ((*photos)["KTProperties"].toArray()[4]["tooltip"], "When the picture was taken");
}

} // namespace
} // namespace kestrune
