/*
 * Checks what an action keeps in its definition and how that is saved, copied, archived, pasted,
 * observed and searched, along with the description and settings view made from it. Many tests
 * build a TestAction in memory. Those that need a bundle write or install a shell action, then
 * load it from its path or let the code find it by identifier. Where an action is rebuilt from
 * saved data, its UUID, selected type and parameters show what survived.
 */
#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Actions/KTShellScriptAction.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Bundle.h"
#include "Tests/Actions/ActionTesting.h"

namespace kestrune {
namespace {

using testing::ElementsAre;

std::shared_ptr<KTAction> load(const QString& bundlePath)
{
    return KTAction::createWithContentsOfURL(QUrl::fromLocalFile(bundlePath));
}

TEST(Definition, TypeDeclarations)
{
    // An action without type declarations takes and gives anything, and may therefore also ignore
    // its input.
    const auto undeclared = KTAction::create();
    EXPECT_TRUE(
        undeclared->_isPassThroughAction() && undeclared->hasGenericInputType() && undeclared->canIgnoreInput());
    EXPECT_THAT(undeclared->_providesTypes(), ElementsAre("*"));

    // An empty accepts list beside the default provided types means that the action takes no
    // input, which differs from declaring nothing at all.
    const auto source = TestAction::create({ .accepts = {} });
    EXPECT_FALSE(source->_isPassThroughAction() || source->acceptsInput());

    const auto filter = TestAction::create();
    EXPECT_FALSE(filter->canIgnoreInput());
    // The flag is set directly in the dictionary that the action hands out, and canIgnoreInput()
    // sees it without a reload.
    filter->acceptsDictionary()->set(KTTypeKey::Optional, true);
    EXPECT_TRUE(filter->canIgnoreInput());
}

TEST(Definition, TheSavedEntryHasNothingTransientAndJoinsTokens)
{
    const Array pieces { "a", "$(X)", "b" };
    const auto action = TestAction::create({ .accepts = { "one", "two" },
        .parameters = { { "text", pieces }, { "list", pieces }, { KTTemporaryItemsPathParameter, "/tmp/run" } },
        .extra
        = { { "Foreign", 1 }, { KTActionKey::GenericBundleIdentifier, "generic" }, { KTActionKey::UseCount, 3 } } });
    // Only "text" gets a tokenized value, so its pieces are joined to "a$(X)b" on saving. "list"
    // holds the same pieces without one and stays an array.
    action->parameterProperties().ensureDictionary("text").set(KTParameterPropertyKey::TokenizedValue, pieces);
    action->setSelectedInputType("two");
    // The run comes before the save so that the checks for absent run-time keys are made on an
    // action that has run.
    action->runWithInputLoopParent("a");

    const Dictionary entry = action->propertyList().value();
    EXPECT_EQ(entry[KTActionKey::Parameters], Value(Dictionary { { "text", "a$(X)b" }, { "list", pieces } }));
    // The generic identifier is written in place of the bundle identifier, and its own key is left
    // out.
    EXPECT_EQ(entry[KTActionKey::BundleIdentifier], "generic");
    EXPECT_EQ(entry[KTActionKey::SelectedInputType], "two");
    EXPECT_EQ(entry[KTActionKey::ClassName], "TestAction");
    EXPECT_EQ(entry[KTActionKey::ActionVersion], "1.0");
    EXPECT_EQ(entry["Foreign"], 1);
    // No output type was selected, so that key is absent as well.
    for (const QString& key : { KTActionKey::GenericBundleIdentifier, KTActionKey::UseCount, KTActionKey::HasBeenRun,
             KTActionKey::RuntimeParameters, KTActionKey::SelectedOutputType })
        EXPECT_FALSE(entry.containsKey(key)) << key.toStdString();

    // The action may be yet to run.
    EXPECT_EQ(action->parameters()["text"], Value(pieces));
    EXPECT_EQ(action->parameters()[KTTemporaryItemsPathParameter], "/tmp/run");
}

TEST(Definition, AValueThatIsNoPropertyListFailsTheSave)
{
    Error error;
    // A property list can't hold null, so nothing is returned and the error is filled in.
    EXPECT_FALSE(TestAction::create({ .parameters = { { "bad", Value::null() } } })->propertyList(&error));
    EXPECT_EQ(error.code(), KTActionPropertiesError);
    EXPECT_TRUE(error.description().startsWith("The action “Test Action” could not be saved"));
    EXPECT_FALSE(error.failureReason().isEmpty());
}

TEST(Definition, OnlyADeclaredTypeCanBeSelected)
{
    const auto action = TestAction::create({ .provides = { "one", "two" } });
    action->setSelectedOutputType("two");
    // An empty type neither throws nor clears the selection, which is still "two" at the end.
    action->setSelectedOutputType("");
    EXPECT_THROW(action->setSelectedOutputType("three"), Exception);
    // "two" is declared for the output only, and the input selection is checked against the
    // accepted types.
    EXPECT_THROW(action->setSelectedInputType("two"), Exception);
    EXPECT_EQ(action->selectedOutputType(), "two");
}

TEST(Definition, Copies)
{
    const auto plain = KTAction::create();
    EXPECT_TRUE(plain->copy()->isEqual(*plain));
    // The comparison isn't symmetric: the shell action made from the plain action's definition
    // equals the plain one, but not the other way round.
    const auto derived = KTAction::create<KTShellScriptAction>(plain->definition(), true);
    EXPECT_TRUE(derived->isEqual(*plain));
    EXPECT_FALSE(plain->isEqual(*derived));

    const auto action = TestAction::create({ .accepts = { "one", "two" }, .parameters = { { "list", Array { 1 } } } });
    action->setSelectedInputType("two");
    const auto copy = action->copy();
    // The original list must still have one element afterwards, so a copy has to duplicate nested
    // containers and not share them.
    copy->parameters()["list"].toArray().append(2);
    EXPECT_NE(copy->UUID(), action->UUID());
    // The copy gets a new UUID but keeps the input UUID.
    EXPECT_EQ(copy->inputUUID(), action->inputUUID());
    EXPECT_EQ(copy->selectedInputType(), "two");
    EXPECT_EQ(action->parameters()["list"].toArray().size(), 1);
}

TEST(Definition, ACopyKeepsItsBundleWhenAnotherIsInstalledUnderTheSameIdentifier)
{
    installShellAction({}, "echo installed");
    // Neither bundle is given a name, so both have the default identifier and only the echoed word
    // tells which script ran. A copy that looked its bundle up by identifier could find the
    // installed one.
    const auto copy = load(writeShellActionBundle(scratchPath(), {}, "echo own"))->copy();
    copy->runWithInputLoopParent({});
    EXPECT_EQ(copy->output(), Value(Array { "own" }));
}

TEST(Definition, ThePasteboardFormAndTheArchiveLeadBackToTheAction)
{
    const auto action = load(installShellAction({ .accepts = { "one", "two" }, .parameters = { { "n", 1 } } }, "cat"));
    action->setSelectedInputType("two");
    action->parameters().set("n", 2);

    Error error;
    const Dictionary missing { { KTActionKey::BundleIdentifier, "missing" } };
    // Three entries give one action and an error: the list ends at the entry that can't be found,
    // and the usable one after it isn't made.
    KTActionList actions = KTAction::actionsFromDescriptions(
        Array { action->_definitionForPasteboard(), missing, action->_definitionForPasteboard() }, &error);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(error.code(), KTActionNotFoundError);
    // Pasting gives a new UUID, whereas the archive below restores the old one.
    EXPECT_NE(actions[0]->UUID(), action->UUID());

    actions.append(Archive::decode(Archive::encode(action).value())->as<KTAction>());
    EXPECT_EQ(actions[1]->UUID(), action->UUID());
    for (const auto& made : actions) {
        EXPECT_EQ(made->className(), "KTShellScriptAction");
        EXPECT_EQ(made->selectedInputType(), "two");
        EXPECT_EQ(made->parameters()["n"], 2);
    }
}

TEST(Definition, LoadedParametersAreAddedOverThePresentOnes)
{
    const auto action = TestAction::create({ .parameters = { { "a", 1 }, { "b", 1 } } });
    // Loading merges: "b" goes from 1 to 2, and "a", which the loaded dictionary lacks, keeps its
    // 1.
    action->loadPropertyList(Dictionary { { KTActionKey::Parameters, Dictionary { { "b", 2 } } } });
    EXPECT_EQ(action->parameters(), (Dictionary { { "a", 1 }, { "b", 2 } }));
}

TEST(Definition, PropertiesAreObservedThroughTheDefinition)
{
    const auto action = TestAction::create({ .name = "N", .parameters = { { "a", 1 } } });
    QList<Value> seen;
    const auto record = [&](const Change& change) { seen.append(change.newValue); };
    const Subscription name = action->observe("name", record);
    const Subscription parameter = action->observe("parameters.a", record);

    // The observed name includes the comment in brackets, so setting the comment reports "N (C)"
    // although the name itself is unchanged.
    action->setValueForKey("comment", "C");
    action->setValueForKeyPath("parameters.a", 2);
    // The observer of "parameters.a" must survive the replacement of the whole dictionary and then
    // follow the new one, which the next line changes in place.
    action->setParameters(Dictionary { { "a", 3 } });
    action->parameters().set("a", 4);
    // Without a name the fallback text is reported, still with the comment after it.
    action->setName(std::nullopt);
    EXPECT_THAT(seen, ElementsAre("N (C)", 2, 3, 4, "Unknown name (C)"));
}

TEST(Definition, Searching)
{
    const auto action = TestAction::create({ .name = "Rename Items",
        .extra = { { KTActionKey::Application, "Files" }, { KTActionKey::Keywords, Array { "batch", "move" } } } });
    // A blank search matches even when no field is selected.
    EXPECT_TRUE(action->containsSearchValue("  ", 0));
    // The text is split at spaces and case is ignored. "NAME" is found inside "Rename Items",
    // "fil" in "Files" and "bat" in "batch", so the words may match in different fields.
    EXPECT_TRUE(action->containsSearchValue("NAME  fil bat", KTSearchName | KTSearchApplications | KTSearchKeywords));
    // With keywords left out nothing matches "bat", and one unmatched word fails the whole search.
    EXPECT_FALSE(action->containsSearchValue("name bat", KTSearchName | KTSearchApplications));
    // All the given keywords must be present, in whatever order. An empty list matches nothing.
    EXPECT_TRUE(action->containsKeywords({ "move", "batch" }));
    EXPECT_FALSE(action->containsKeywords({ "move", "copy" }) || action->containsKeywords({}));
}

TEST(Definition, CustomActionsAreWrittenUnderTheirUUIDOnly)
{
    const QString folder = KTAction::customActionsDirectory();
    // A plain file now stands where the folder has to be created.
    writeFile(folder, "in the way");
    EXPECT_FALSE(KTAction::writeCustomActionToDiskWithProperties({}));
    // The UUID becomes the file name, so one that would lead out of the folder is refused.
    EXPECT_FALSE(KTAction::writeCustomActionToDiskWithProperties({ { KTActionKey::UUID, "../escaped" } }));

    const Dictionary properties { { KTActionKey::UUID, "ABC" } };
    EXPECT_TRUE(KTAction::writeCustomActionToDiskWithProperties(properties));
    EXPECT_EQ(PropertyList::readFile(folder + "/ABC"), Value(properties));
    // The successful write moved the obstructing file aside under ".old" and did not overwrite it.
    EXPECT_EQ(readFile(folder + ".old"), "in the way");
}

TEST(Description, AdviceForADeprecatedAction)
{
    // The identifier follows from the name, here "test.A<B". The "<" shows that only the HTML form
    // is escaped.
    installShellAction({ .name = "A<B" }, "");
    installShellAction({ .name = "C" }, "");
    const auto advice = [](const Array& replacements, bool asHTML) {
        const Dictionary extra { { KTActionKey::Deprecated, true }, { KTActionKey::ReplacementActions, replacements } };
        return TestAction::create({ .extra = extra })->deprecatedReplacementActionsStringAsHTML(asHTML);
    };
    const QString several = "Use the current versions of the following actions instead:";

    EXPECT_EQ(TestAction::create()->deprecatedReplacementActionsStringAsHTML(false), "");
    // A replacement that isn't installed can't be named, so the advice falls back to the
    // developer.
    EXPECT_EQ(advice({ "missing" }, true), "Contact the developer of this action for a newer version.");
    EXPECT_EQ(
        advice({ "test.A<B" }, true), "  Replace the action with the current version of “A&lt;B” in the library.");
    // One replacement gives a sentence, two give a list. Only the HTML form starts with two spaces
    // and uses list tags; the plain form uses tabs and line breaks.
    EXPECT_EQ(advice({ "test.A<B", "test.C" }, true), "  " + several + "<br><ul><li>A&lt;B<li>C</ul>");
    EXPECT_EQ(advice({ "test.A<B", "test.C" }, false), several + "\n\n\tA<B\n\tC\n");
}

TEST(Description, TheItemComesFromTheBundleInTheUsersLanguage)
{
    const Dictionary texts { { "KTDSummary", "raw" }, { "KTDInput", "a folder" },
        { "KTDRelatedActions", Array { "test.Other", "missing" } } };
    installShellAction({ .name = "Other" }, "");
    const QString path = installShellAction(
        { .accepts = { "x.one", "x.two" },
            .provides = {},
            .extra = { { "KTDescription", texts }, { "KTDeprecated", true }, { "NSHumanReadableCopyright", "Ours" },
                { "KTWarning", Dictionary { { "Level", 2 }, { "Message", "raw" } } } } },
        "");
    // Translations are looked up by the key of the entry and not by its text, so "Sorts." replaces
    // the summary "raw".
    writeFile(path + "/Contents/Resources/en.lproj/InfoPlist.strings",
        R"("KTDSummary" = "Sorts."; "Message" = "Careful"; "Level" = "0";)");

    const auto action = load(path);
    const KTDescriptionViewItem item = action->_descriptionViewItem();
    // The advice on deprecation comes before the summary. No replacements are listed, hence the
    // fallback sentence.
    EXPECT_EQ(item.summaryDescription(),
        "This action is deprecated. Contact the developer of this action for a newer version.\n\nSorts.");
    EXPECT_EQ(item.inputDescription(), "(x.one, x.two) a folder");
    EXPECT_EQ(item.outputDescription(), "");
    // An identifier that is found is shown by the action's name, and one that isn't stays as it
    // is.
    EXPECT_EQ(item.relatedItemsDescription(), "Other, missing");
    EXPECT_EQ(item.version, "1.0");
    EXPECT_EQ(item.copyright, "Ours");
    EXPECT_EQ(item.image.size(), QSize(32, 32));
    // The strings file has entries for both keys, but only the message is translated. The level
    // stays the number 2 and doesn't become "0".
    EXPECT_EQ(action->warningDictionary(), (Dictionary { { "Level", 2 }, { "Message", "Careful" } }));
}

TEST(View, IsLoadedOnceKeptUntilClosedAndTalksToItsBox)
{
    struct Box : KTActionBox {
        virtual ~Box() = default;
        void updateParameters() override { calls.append("update"); }
        void setCollapsed(bool isCollapsed) override { calls.append(isCollapsed ? "collapse" : "expand"); }
        QStringList calls;
    };
    struct View : KTActionSettingsView {
        explicit View(Box* box) : box(box) { }
        // The box is no QWidget. Its address only serves as a pointer that isn't null and must not
        // be dereferenced.
        QWidget* widget() const override { return reinterpret_cast<QWidget*>(box); }
        KTActionBox* enclosingActionView() const override { return box; }
        Box* box;
    };
    struct Views : KTActionViews {
        std::unique_ptr<KTActionSettingsView> loadView(KTBundleAction& action, const QString&) override
        {
            // hasView() is asked in the middle of loading, so it must answer without starting
            // another load. "reload" would show that an earlier view was still held.
            box.calls.append(action.hasView() ? "reload" : "load");
            return std::make_unique<View>(&box);
        }
        Box box;
    };
    const QString path = installShellAction({ .extra = { { "KTCanShowWhenRun", true } } }, "");
    writeFile(path + "/Contents/Resources/main.nib", "");
    const auto action = load(path);
    // The bundle allows showing the view, but until the views are replaced below there is none to
    // show.
    EXPECT_FALSE(action->canShowWhenRun());

    const auto views = std::make_shared<Views>();
    const Subscription replacement = KTActionViews::replace(views);
    action->_updateParameters();
    EXPECT_TRUE(action->canShowWhenRun() && action->hasView());
    action->_updateParameters();
    action->setOutput("a");
    action->setDisabled(true);
    action->setDisabled(true);
    // Disabling the action also discards its output.
    EXPECT_TRUE(action->output().isNil());
    action->_closed();
    EXPECT_FALSE(action->isViewLoaded());
    // hasView() loads the view on demand, which gives the last "load" in the list below.
    EXPECT_TRUE(action->hasView());
    // Two calls of _updateParameters() give a single "update", and disabling twice gives a single
    // "collapse".
    EXPECT_THAT(views->box.calls, ElementsAre("load", "update", "collapse", "load"));
}

} // namespace
} // namespace kestrune
