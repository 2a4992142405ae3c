/*
 * Checks how an action that filters several item types works with its predicate editor and the
 * pop-up of types. A test with a view creates the action, attaches the editor to it and shows the
 * form; edits then go into the action's parameters `itemType` and `predicate`, the latter an
 * archived predicate. Much depends on when these parameters may change: showing a fresh row stores
 * nothing, even over criteria that cannot be read, while the first edit replaces what was there.
 */
#include "Engine/PredicateEditorSupport/Views/_KTPredicateEditor.h"
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"
#include "Tests/Predicates/PredicateTesting.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kestrune {
namespace {

using enum PredicateOperator;

constexpr char files[] = "com.vantrel.cocoa.path";
constexpr char texts[] = "com.vantrel.cocoa.string";

/// Filters files, or the samples of the test factory, which it takes for texts.
class TwoKindsAction : public _KTPredicateEditorAction {
public:
    TwoKindsAction()
    {
        // Static, because the action is given the address of the factory, which therefore has to
        // outlive each action.
        static const SampleFactory samples;
        const auto& fileFactory = _KTTavrinItemsRowTemplateFactory::sharedInstance();
        // The numbers 0 and 1 are the same as the tags of the pop-up's items in ActionView. The
        // second entry lists two types, of which the action accepts and provides only `texts`.
        setPerItemTypeInfo({
            { { files }, "TavrinItemsPredicateEditor", fileFactory.rowTemplatesForItemType(files), "Filter Files", 0,
                &fileFactory },
            { { "sample", texts }, "", samples.rowTemplatesForItemType("sample"), "Filter Samples", 1, &samples },
        });
    }

    static std::shared_ptr<TwoKindsAction> create(const Dictionary& parameters)
    {
        // The name set here, "Filter", gives way to that of the item type once the editor is
        // attached and knows the type.
        auto action = std::make_shared<TwoKindsAction>();
        setUpTestAction(*action,
            { .name = "Filter", .accepts = { files, texts }, .provides = { files, texts }, .parameters = parameters });
        return action;
    }
};

Predicate nameContains(const char* text)
{
    return Predicate::compare("name", Contains, text, IgnoringCaseAndDiacritics);
}

QByteArray archived(const Predicate& predicate)
{
    return *predicate.archive();
}

/// A form like that of a bundle: the pop-up of item types above the editor.
struct ActionView : testing::Test {
    ActionView()
    {
        auto* layout = new QVBoxLayout(&form);
        popUp = new QComboBox(&form);
        // The pop-up is not handed to the editor or the action by any call here; its object name
        // and the tags below are what mark it.
        popUp->setObjectName("itemTypePopUpButton");
        for (const int tag : { 0, 1 }) {
            popUp->addItem(tag ? "samples" : "files");
            popUp->setItemData(tag, tag, Binding::TagRole);
        }
        editor = new _KTPredicateEditor(&form);
        layout->addWidget(popUp);
        layout->addWidget(editor);
        form.resize(700, 300);
    }

    void open(const Dictionary& parameters)
    {
        action = TwoKindsAction::create(parameters);
        editor->attachToAction(action);
        showAndActivate(form);
    }

    /// The row's controls as they read.
    QString row(int index) const { return popUpsAndFieldsOf(*editor->rowViews().at(index)); }

    void choose(int index, int column, const QString& title) const
    {
        // Columns count the controls of a row from the left, such as key, operator and value. The
        // title is checked first because a combo box that is not editable ignores a text it does
        // not have.
        auto* choice = qobject_cast<QComboBox*>(editor->rowViews().at(index)->controls().at(column));
        ASSERT_TRUE(choice && choice->findText(title) >= 0) << title.toStdString();
        choice->setCurrentText(title);
    }

    // Members go in reverse order: the test's hold on the action first, then the form, which
    // deletes the pop-up and the editor as its children, and the clock last.
    ManualClock clock;
    QWidget form;
    QComboBox* popUp;
    _KTPredicateEditor* editor;
    std::shared_ptr<TwoKindsAction> action;
};

TEST_F(ActionView, ShowsTheStoredItemTypeAndCriteria)
{
    const Predicate criteria
        = Predicate::allOf({ Predicate::compare("text", Contains, "a", IgnoringCaseAndDiacritics) });
    open({ { "itemType", texts }, { "predicate", archived(criteria) } });

    EXPECT_EQ(popUp->currentIndex(), 1);
    EXPECT_EQ(popUp->itemData(0).toString(), files);
    EXPECT_EQ(popUp->itemData(1).toString(), texts);
    EXPECT_EQ(action->name(), "Filter Samples");
    EXPECT_EQ(action->selectedInputType(), texts);
    EXPECT_EQ(action->selectedOutputType(), texts);
    EXPECT_EQ(editor->predicate(), criteria);
    // One criterion makes two rows: row 0 belongs to the compound around it, so the criterion
    // itself is row 1.
    EXPECT_EQ(row(1), "Text|contains|a");

    // The last row cannot be removed.
    ASSERT_EQ(editor->rowViews().size(), 2);
    EXPECT_FALSE(editor->rowViews()[1]->findChild<QWidget*>("remove")->isEnabled());
    // Should it be removed after all, the criteria stay, and a fresh row comes back.
    editor->setCanRemoveAllRows(true);
    QTest::mouseClick(editor->rowViews()[1]->findChild<QToolButton*>("remove"), Qt::LeftButton);
    EXPECT_FALSE(editor->predicate());
    EXPECT_EQ(action->predicate(), criteria);
    // The fresh row need not be there at once, so the test waits for it. It starts with the first
    // key, Name, and not with the stored Text.
    EXPECT_TRUE(waitUntil([&] { return editor->rowViews().size() == 2; }));
    EXPECT_EQ(row(1), "Name|contains|");
}

TEST_F(ActionView, TheWheelOverACriterionLeavesItAsItIs)
{
    open({ { "itemType", files } });
    const QString before = row(1);
    auto* choice = qobject_cast<QComboBox*>(editor->rowViews().at(1)->controls().at(0));
    ASSERT_TRUE(choice);
    const QPoint centre = choice->rect().center();
    // A step of 120 is one notch of a common wheel. Three turns leave one notch over, so a pop-up
    // that reacted would end on another item; two opposite turns would cancel out.
    for (const int delta : { -120, 120, -120 }) {
        QWheelEvent wheel(centre, choice->mapToGlobal(centre), {}, { 0, delta }, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(choice, &wheel);
    }
    EXPECT_EQ(row(1), before);
}

TEST_F(ActionView, StoresEachEditAndStartsAfreshForAnotherItemType)
{
    open({ { "itemType", files } });
    EXPECT_EQ(action->name(), "Filter Files");
    EXPECT_EQ(row(1), "Any content|contains|");
    EXPECT_EQ(action->parameters()["predicate"], Value()) << "Showing a fresh row stores nothing";

    choose(1, 0, "Name");
    // Column 2 is the text field, after the pop-ups for key and operator.
    QTest::keyClicks(editor->rowViews()[1]->controls().at(2), "report");
    EXPECT_EQ(action->predicate(), Predicate::allOf({ nameContains("report") }));

    // Qt sends `activated` only when the user chooses, not when code sets the index, so the test
    // sends it. The fresh row of the new type is then stored at once, unlike the one shown on
    // opening.
    popUp->setCurrentIndex(1);
    Q_EMIT popUp->activated(1);
    EXPECT_EQ(action->itemType(), texts);
    EXPECT_EQ(action->name(), "Filter Samples");
    EXPECT_EQ(action->selectedInputType(), texts);
    EXPECT_EQ(row(1), "Name|contains|");
    EXPECT_EQ(action->predicate(), editor->predicate());

    // This time no signal follows, so `updateParameters` has to read the choice from the pop-up
    // itself.
    popUp->setCurrentIndex(0);
    action->updateParameters();
    EXPECT_EQ(action->itemType(), files);
}

TEST_F(ActionView, LeavesTheParametersAloneWithoutItsView)
{
    const Dictionary parameters { { "itemType", texts }, { "predicate", archived(nameContains("a")) } };
    // The action gets a copy, so that the comparison below is made with values it has not been
    // handed.
    const auto unseen = TwoKindsAction::create(parameters.copy());
    unseen->updateParameters();
    EXPECT_EQ(unseen->parameters(), parameters);

    open(parameters.copy());
    // Deleting a child also takes it out of the form, which will not delete it again.
    delete editor;
    action->updateParameters();
    EXPECT_EQ(action->parameters(), parameters);
    EXPECT_FALSE(action->hasLoadedControls());
}

TEST_F(ActionView, KeepsCriteriaThatCannotBeReadUntilTheyAreEdited)
{
    // Capturing has to begin before `open`, which is when the message is logged.
    const CapturedLog log;
    open({ { "itemType", files }, { "predicate", QByteArray("not an archive") } });
    EXPECT_TRUE(log.contains("The criteria of the action “Filter Files” cannot be read."));
    EXPECT_EQ(row(1), "Any content|contains|");
    action->updateParameters();
    EXPECT_EQ(action->parameters()["predicate"], Value(QByteArray("not an archive")));

    Error error;
    EXPECT_FALSE(action->predicate(&error));
    EXPECT_EQ(error.code(), -212);
    EXPECT_EQ(error.description(), "The criteria of the action “Filter Files” cannot be read.");
    EXPECT_FALSE(action->evaluationPredicate(&error));
    // A text in place of archived data is refused as well.
    action->parameters().set("predicate", "text");
    EXPECT_FALSE(action->evaluationPredicate(&error));

    // The first edit replaces the unreadable value with what the editor shows.
    choose(1, 0, "Name");
    EXPECT_EQ(action->predicate(), editor->predicate());
}

TEST_F(ActionView, OffersAFreshStartForAnItemTypeThatItDoesNotKnow)
{
    const CapturedLog log;
    const Dictionary parameters { { "itemType", "com.vantrel.other" }, { "predicate", archived(nameContains("a")) } };
    open(parameters.copy());
    EXPECT_TRUE(log.contains("The action “Filter” cannot filter items of the type com.vantrel.other."));
    EXPECT_EQ(popUp->currentIndex(), 0);
    EXPECT_EQ(row(1), "Any content|contains|");
    action->updateParameters();
    // The unknown type stays in the parameters although the pop-up shows the first one. It is
    // replaced only by the edit below, together with the criteria.
    EXPECT_EQ(action->parameters(), parameters);

    choose(1, 0, "Name");
    EXPECT_EQ(action->itemType(), files);
    EXPECT_EQ(action->predicate(), editor->predicate());
}

TEST_F(ActionView, ConvertsTheCriteriaWithTheFactoryOfTheItemType)
{
    const auto action = TwoKindsAction::create(
        { { "itemType", files }, { "predicate", archived(Predicate::allOf({ nameContains("report") })) } });
    // The stored criteria use the editor's key `name`; the factory for files puts the attribute
    // `kMDItemFSName` in its place and leaves the compound and the options as they are.
    EXPECT_EQ(action->evaluationPredicate(),
        Predicate::allOf({ Predicate::compare("kMDItemFSName", Contains, "report", IgnoringCaseAndDiacritics) }));

    Error error;
    action->parameters().set("itemType", "com.vantrel.other");
    EXPECT_FALSE(action->evaluationPredicate(&error));
    EXPECT_EQ(error.description(), "The action “Filter” cannot filter items of the type com.vantrel.other.");
    action->parameters().set("itemType", files);
    // No criteria at all is an error of its own, apart from criteria that cannot be read. The
    // message says "Filter" because this action has no editor attached.
    action->parameters().remove("predicate");
    EXPECT_FALSE(action->evaluationPredicate(&error));
    EXPECT_EQ(error.description(), "The action “Filter” has no criteria.");
}

} // namespace
} // namespace kestrune
