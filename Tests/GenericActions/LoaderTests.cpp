/*
 * Checks how an application's definition file turns into actions: which ones it offers, what they
 * are called, and when the real action behind a proxy is loaded. The path runs from the file
 * through the application registry to proxies that answer from the definition, and from there
 * through realAction() to a loaded action. Other tests take the library's way in, or start from a
 * saved entry. The fixture installs the newer definition first, so a test that needs another one
 * replaces or rewrites it before its first lookup.
 */
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/BuiltinActions/KTNewFindItemsAction.h"
#include "Engine/Library/KTLibrary.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Tests/GenericActions/GenericTesting.h"

namespace kestrune {
namespace {

using Loader = KTGenericActionLoader;
using DefinedActions = GenericTest;

// Keeps the order of the actions, so a caller that does not care about it has to sort the result.
QStringList identifiersOf(const KTAbstractActionList& actions)
{
    QStringList identifiers;
    for (const auto& action : actions)
        identifiers.append(action->bundleIdentifier());
    return identifiers;
}

TEST_F(DefinedActions, TheNewerFormOffersEachOfItsActionsNamedForTheApplication)
{
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Crates");
    // The two forms of the file are told apart by these predicates; the newer one is the Quenmar
    // form.
    ASSERT_TRUE(definition && definition->isQuenmarDefinition());
    QStringList identifiers = identifiersOf(definition->definedActions());
    // Sorted because this test makes no claim about the order in which the newer form lists its
    // actions.
    identifiers.sort();
    EXPECT_EQ(identifiers,
        QStringList({ "com.vantrel.Kestrune.FilterItems.Crates", "com.vantrel.Kestrune.FindItems.Crates",
            "com.vantrel.Kestrune.GetSelectedItems.Crates" }));

    // The proxies are asked for names, keywords and icons without realAction() being called;
    // isLoaded() at the end confirms that none of these questions loaded the find action.
    const auto find = definedProxy(Loader::FindItemsIdentifier);
    const auto filter = definedProxy(Loader::FilterItemsIdentifier);
    const auto selected = definedProxy(Loader::GetSelectedItemsIdentifier);
    EXPECT_EQ(find->name(), "Find Crates Items");
    EXPECT_EQ(filter->name(), "Filter Crates Items");
    EXPECT_EQ(selected->name(), "Get Selected Crates Items");
    // Find can start from the application alone, while Filter needs items to work on.
    EXPECT_TRUE(find->canIgnoreInput());
    EXPECT_FALSE(filter->canIgnoreInput());
    EXPECT_EQ(find->keywords(), QStringList({ "Record", "Crate" }));
    EXPECT_EQ(find->applications(), QStringList { "Crates" });
    EXPECT_EQ(filter->unlocalizedApplications(), QStringList { "Crates" });
    EXPECT_EQ(find->categories(), QStringList { "KTCategoryMusic" });
    EXPECT_EQ(find->version(), "1.0");
    EXPECT_EQ(find->descriptionDictionary()["KTDSummary"],
        "Finds the application's items that meet every one of the criteria.");
    EXPECT_TRUE(find->icon() && find->largeIcon());
    EXPECT_FALSE(find->isDeprecated() || find->isLoaded());
}

TEST_F(DefinedActions, TheOlderFormKeepsItsVersionsAndSkipsWhatItDoesNotKnow)
{
    installDefinition(OlderDefinition);
    // Both files describe Crates, so the newer one has to go or the lookup by name could still
    // find it.
    Files::remove(Locations::path(Folder::UserLibrary, QString("Kestrune/") + NewerDefinition));
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Crates");
    ASSERT_TRUE(definition && definition->isBrisalDefinition());

    // Compared unsorted, so the order, Find before Filter, is part of what is checked. The generic
    // prefix is followed by the application's name, as in the newer form.
    EXPECT_EQ(identifiersOf(definition->definedActions()),
        QStringList({ "com.vantrel.Kestrune.FindItems.Crates", "com.vantrel.Kestrune.FilterItems.Crates" }));
    const auto filter = definedProxy(Loader::FilterItemsIdentifier);
    // In this form each action has its own version: Filter asks for 2.0 and Find for 1.0, and the
    // loaded action must be of the version asked for.
    EXPECT_EQ(filter->bundleVersion(), "2.0");
    EXPECT_EQ(filter->keywords(), QStringList { "Record" });
    EXPECT_FALSE(filter->canIgnoreInput());
    EXPECT_EQ(filter->realAction()->bundleVersion(), "2.0");
    EXPECT_EQ(definedProxy(Loader::FindItemsIdentifier)->realAction()->bundleVersion(), "1.0");
}

TEST_F(DefinedActions, LoadingMakesTheApplicationsOwnActionOnce)
{
    const auto proxy = definedProxy(Loader::FindItemsIdentifier);
    const auto action = std::dynamic_pointer_cast<KTFindItemsAction>(proxy->realAction());
    ASSERT_TRUE(action);
    // A second call must give the same object. Code that wants to change parameters therefore
    // takes a copy first, as recordsAction() does, or the change would show in the shared action.
    EXPECT_EQ(proxy->realAction(), action);
    EXPECT_EQ(action->bundleIdentifier(), "com.vantrel.Kestrune.FindItems.Crates");
    // The action's identifier now ends in the application's name, so the generic one is kept in
    // the definition, where it can still be found.
    EXPECT_EQ(action->definition()["KTGenericBundleIdentifier"], Loader::FindItemsIdentifier);
    EXPECT_EQ(action->parameters()["fromApplication"], "Crates");
    EXPECT_EQ(action->name(), "Find Crates Items");
    EXPECT_EQ(action->applications(), QStringList { "Crates" });
    EXPECT_EQ(action->unlocalizedApplications(), QStringList { "Crates" });
    EXPECT_EQ(action->keywords(), QStringList({ "Record", "Crate" }));
    EXPECT_TRUE(action->icon());
    EXPECT_EQ(action->applicationDefinition()->applicationName(), "Crates");

    const auto selected = definedProxy(Loader::GetSelectedItemsIdentifier)->realAction();
    // The version belongs to the generic action that was loaded and is not the same for all: Find
    // has 1.0 in this definition.
    EXPECT_EQ(selected->bundleVersion(), "1.5");
    EXPECT_EQ(selected->name(), "Get Selected Crates Items");
    EXPECT_TRUE(selected->isGenericAction());
}

TEST_F(DefinedActions, AMissingResourceOrGenericBundleLeavesNoAction)
{
    // Rewrites the installed copy of the definition; the fixture file in the source tree is not
    // touched. The next test starts from the original again, because installDefinition()
    // overwrites the file.
    const QString path = Locations::path(Folder::UserLibrary, QString("Kestrune/") + NewerDefinition);
    Dictionary definition = PropertyList::readFile(path).toDictionary();
    const Dictionary missing { { "Type", "application" }, { "Resource", "No Such Application" } };
    // Only Find is given a requirement that cannot be met, an application that is not installed.
    definition["KTDefinedActions"]["KTFindItemsAction"].toDictionary().set("KTRequiredResources", Array { missing });
    // Set on the definition as a whole, yet it is the single action that reports it below.
    definition.set("KTDeprecated", true);
    writePropertyList(path, definition);

    const auto find = definedProxy(Loader::FindItemsIdentifier);
    EXPECT_TRUE(find->isDeprecated());
    // A missing resource shows up only when the real action is asked for, as an exception. The
    // proxy stays unloaded and can still be listed.
    EXPECT_THROW(find->realAction(), Exception);
    EXPECT_FALSE(find->isLoaded());
    // What cannot be loaded still knows its name.
    EXPECT_EQ(find->name(), "Find Crates Items");

    // Made directly, because definedProxy() finds only actions that the definition offers. For a
    // generic action that is not there the name is empty, and fault() reports failure by its
    // result instead of throwing.
    const auto copy = std::make_shared<KTAppDefinitionProxyAction>("com.vantrel.Kestrune.TidyItems",
        KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Crates"));
    EXPECT_EQ(copy->name(), "");
    EXPECT_FALSE(copy->fault());
}

TEST_F(DefinedActions, TheLibraryOffersThemUnderTheApplicationWithItsIcon)
{
    // The same three actions, now reached through the library as a user would find them.
    KTLibrary& library = KTLibrary::sharedLibrary();
    QStringList names;
    for (const auto& asset : library.actionsForApplication("Crates")) {
        const auto action = std::dynamic_pointer_cast<KTAbstractAction>(asset);
        names.append(action->name());
        EXPECT_TRUE(action->icon()) << qPrintable(action->name());
    }
    names.sort();
    EXPECT_EQ(names, QStringList({ "Filter Crates Items", "Find Crates Items", "Get Selected Crates Items" }));

    const auto groups = library.applicationsGroup()->childGroups();
    // Searches the child groups by name through a projection, so it does not depend on which other
    // applications have groups.
    const auto crates = std::ranges::find(groups, QString("Crates"), &KTGroup::name);
    ASSERT_NE(crates, groups.end());
    EXPECT_TRUE((*crates)->icon());
    // The generic actions themselves are not offered.
    const QStringList generic { Loader::GetSelectedItemsIdentifier, Loader::FindItemsIdentifier,
        Loader::FilterItemsIdentifier };
    // Without an application a generic action has nothing to work on, so it must appear only in
    // its application's version.
    for (const auto& action : KTActionRegistry::sharedActionRegistry().regularActions())
        EXPECT_FALSE(generic.contains(action->bundleIdentifier())) << qPrintable(action->bundleIdentifier());
}

TEST_F(DefinedActions, ASavedEntryBecomesTheApplicationsActionAgain)
{
    // As an older document has it: no "fromApplication", only the applications.
    const Dictionary entry { { "BundleIdentifier", Loader::FindItemsIdentifier }, { "KTGenericAction", true },
        { "UnlocalizedApplications", Array { "Crates" } }, { "Application", Array { "Crates" } },
        { "KTActionVersion", "1.0" },
        { "ActionParameters",
            Dictionary { { "findingName", "records" }, { "whoseSettings", Array { row("name", "is", "Quiet") } } } } };
    Error error;
    // The entry has the generic identifier, so the loader must find Crates through the application
    // names and then give back the version made for it, with the identifier that ends in .Crates.
    const auto action = KTActionLoader::sharedActionLoader().actionWithPropertyList(entry, &error);
    ASSERT_TRUE(std::dynamic_pointer_cast<KTFindItemsAction>(action)) << qPrintable(error.description());
    EXPECT_FALSE(error);
    EXPECT_EQ(action->bundleIdentifier(), "com.vantrel.Kestrune.FindItems.Crates");
    EXPECT_EQ(action->definition()["KTGenericBundleIdentifier"], Loader::FindItemsIdentifier);
    // The name follows the saved findingName, records; the proxy, which has no such choice, says
    // Find Crates Items.
    EXPECT_EQ(action->name(), "Find records in Crates");
    EXPECT_TRUE(action->canIgnoreInput());
    // The criterion was written without a type and must still work: Quiet is the name of record 3
    // alone.
    EXPECT_EQ(idsOf(action->runWithInput(Descriptor::list(), &error), error), "3");

    // Saved by a newer version of the application's action.
    Dictionary newer = entry.deepCopy();
    // Version 9.0 is above the 1.0 that is installed. The entry is copied deeply beforehand so
    // that the change stays out of the first one.
    newer.set("KTActionVersion", "9.0");
    KTActionLoader::sharedActionLoader().actionWithPropertyList(newer, &error);
    EXPECT_EQ(error.code(), -111);
}

TEST_F(DefinedActions, AFindActionWithItsOwnCriteriaGetsOnlyItsApplicationAndName)
{
    const auto action = KTAction::create<KTNewFindItemsAction>(
        { { "ActionParameters", Dictionary { { "fromApplication", "Crates" } } } });
    // The name is built from fromApplication alone, before awakeFromNib() has been called and
    // before anything says which items are sought.
    action->updateName();
    EXPECT_EQ(action->name(), "Find Crates Items");
    action->awakeFromNib();
    ASSERT_TRUE(action->applicationDefinition());
    // With the items known the name changes its form, from Find Crates Items to Find records in
    // Crates.
    action->updateNameForApplication(action->applicationDefinition()->localizedApplicationName(), "records");
    EXPECT_EQ(action->name(), "Find records in Crates");
}

} // namespace
} // namespace kestrune
