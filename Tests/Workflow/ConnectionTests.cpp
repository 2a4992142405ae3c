/*
 * Checks which action receives another's output, and as what type, while actions are disabled,
 * inserted, moved or pass data through. Two kinds of link are told apart: the chain, which ties
 * each action to its neighbour, and the route that data takes in a run, which goes past disabled
 * actions. The fixture turns a route into a short text such as "path > url C", so that whole
 * workflows can be compared as lists of texts.
 */
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Tests/Workflow/WorkflowFixture.h"

#include <random>

namespace kestrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Connections : public WorkflowFixture {
protected:
    /// Where an action's output goes in a run, and as what.
    static QString route(const std::shared_ptr<KTAction>& action)
    {
        const auto connector = outputOf(action)->connector();
        // A connector can exist and still be invalid, as between two types without a conversion,
        // so both cases count as no route.
        if (!connector || !connector->isValid())
            return "nowhere";
        // Types are cut to the part after their last dot. The receiver is read from the point used
        // in a run, which lies behind any disabled actions and need not be the neighbour in the
        // chain.
        const auto conversion = connector->selectedConversion();
        return formatString("%@ > %@ %@", conversion->inputType().section(u'.', -1),
            conversion->outputType().section(u'.', -1), connector->runtimePointB()->action()->name());
    }

    static QStringList routes(const KTWorkflow& workflow)
    {
        QStringList all;
        // A disabled action keeps its place in the list, so that two workflows are compared
        // position by position.
        for (const auto& action : workflow.actions())
            all << (action->isDisabled() ? "disabled" : route(action));
        return all;
    }

    void makeApplication()
    {
        // An application has a header that feeds a path into the first action. Tests that expect
        // "path" at the top depend on this.
        workflow->_setWorkflowPersonality(KTWorkflowPersonality::applicationWorkflowPersonality());
    }
};

TEST_F(Connections, DataSkipsADisabledAction)
{
    start({ typed("A", TypeId::CocoaPath), typed("B"), typed("C", TypeId::CocoaURL) });
    // Disabling changes the route but not the chain: A now delivers to C, and C's input names A's
    // connector as the one for a run.
    action('B')->setDisabled(true);
    EXPECT_TRUE(isChain("ABC"));
    EXPECT_EQ(route(action('A')), "path > url C");
    EXPECT_EQ(inputOf(action('C'))->runtimeConnector(), outputOf(action('A'))->connector());
    EXPECT_THAT(presenter->reconnected, testing::Contains("C"));

    action('B')->setDisabled(false);
    EXPECT_EQ(route(action('A')), "path > string B");
    EXPECT_EQ(inputOf(action('C'))->runtimeConnector(), outputOf(action('B'))->connector());
}

TEST_F(Connections, APassThroughActionShowsAndHandsOnTheTypeThatFlowsIn)
{
    start({ typed("A"), passThrough("B"), passThrough("C"), typed("D", TypeId::CocoaURL) });
    for (const auto& point : { inputOf(action('B')), outputOf(action('B')), outputOf(action('C')) })
        EXPECT_EQ(point->UTIType(), TypeId::CocoaString);
    EXPECT_EQ(route(action('C')), "string > url D");

    // The new type has to travel through two pass-through actions: X hands a path to B, B to C,
    // and so C's conversion for D starts from a path instead of a string.
    workflow->insertAction(typed("X", TypeId::CocoaPath), 1);
    EXPECT_EQ(route(action('C')), "path > url D");
}

TEST_F(Connections, APassThroughActionAtTheTopHandsOnTheTypeOfTheHeader)
{
    start({ passThrough("A"), typed("B", TypeId::CocoaURL) });
    makeApplication();
    EXPECT_EQ(route(action('A')), "path > url B");
}

TEST_F(Connections, ASelectedTypeReconnectsAndIsNoEditDuringARun)
{
    const QStringList both { TypeId::CocoaString, TypeId::CocoaURL };
    start({ TestAction::create({ .name = "A", .provides = both }),
        TestAction::create({ .name = "B", .accepts = both }) });
    EXPECT_EQ(route(action('A')), "string > string B");

    // During a run a selection still reconnects and is announced, but leaves the document
    // unmarked. The later choice for B does not touch A's url, so a conversion to string comes
    // between them.
    presenter->isRunning = true;
    action('A')->setSelectedOutputType(TypeId::CocoaURL);
    EXPECT_EQ(route(action('A')), "url > url B");
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    presenter->isRunning = false;
    action('B')->setSelectedInputType(TypeId::CocoaString);
    EXPECT_EQ(route(action('A')), "url > string B");
    EXPECT_TRUE(workflow->hasUnsavedChanges());
    EXPECT_THAT(presenter->messages, ElementsAre("outputType A", "inputType B"));
    EXPECT_TRUE(isChain("AB"));
}

TEST_F(Connections, ActionsThatDoNotFitStayConnectedButDeliverNothing)
{
    start({ typed("A", "test.apples"), typed("B", "test.pears") });
    EXPECT_TRUE(isChain("AB"));
    EXPECT_EQ(route(action('A')), "nowhere");
    EXPECT_EQ(inputOf(action('B'))->UTIType(), "test.pears");

    const auto connector = outputOf(action('A'))->connector();
    // Connecting what is already connected keeps the same connector object and reports no action
    // as modified.
    workflow->connectActionToFollowing(action('A'));
    EXPECT_EQ(outputOf(action('A'))->connector(), connector);
    EXPECT_THAT(presenter->modified, IsEmpty());
    EXPECT_EQ(workflow->connectorToAction(action('B'), action('A')->UUID()), action('A'));
    EXPECT_THAT(workflow->connectorsFromAction(action('A')), ElementsAre(action('B')));
}

TEST_F(Connections, DataSkipsADisabledActionThatHasNoOutput)
{
    // B is disabled before it is added and has no output that could lead onwards, yet C, which
    // comes later, must become A's receiver.
    const auto sink = TestAction::create({ .name = "B", .provides = {} });
    sink->setDisabled(true);
    start({ typed("A", TypeId::CocoaPath), sink });
    workflow->addAction(typed("C", TypeId::CocoaURL));
    EXPECT_EQ(route(action('A')), "path > url C");
}

TEST_F(Connections, AnySeriesOfEditsGivesTheRoutesOfAFreshChain)
{
    // The type follows from the letter alone, so a twin made from an action's name gets the same
    // type. The first letter is U+0100, that is 256, and 256 % 5 = 1 gives a path; the next gives
    // a URL. An empty entry stands for a pass-through action.
    const QStringList types { TypeId::CocoaString, TypeId::CocoaPath, TypeId::CocoaURL, KTAnyType, {} };
    const auto make = [&](QChar letter) {
        const QString& type = types[letter.unicode() % types.size()];
        return type.isEmpty() ? passThrough(letter) : typed(letter, type);
    };
    makeApplication();

    // The fixed seed lets a failing step be repeated.
    std::mt19937 random(1);
    char16_t nextLetter = u'Ā';
    for (int step = 0; step < 400; ++step) {
        const auto all = workflow->actions();
        const auto below = [&](qsizetype limit) { return qsizetype(random() % limit); };
        // Keeps the workflow small but not empty. Below three actions it inserts; with three to
        // seven it draws 0 to 5; with more it draws 1 to 6, which rules out insertion and doubles
        // the chance of a removal.
        switch (all.size() < 3 ? 0 : below(6) + (all.size() > 7)) {
        case 0:
            workflow->insertActions({ make(nextLetter++), make(nextLetter++) }, below(all.size() + 1));
            break;
        case 1:
            workflow->moveActionAtIndex(below(all.size()), below(all.size()));
            break;
        case 2:
        case 3: {
            const auto& toggled = all[below(all.size())];
            toggled->setDisabled(!toggled->isDisabled());
            break;
        }
        case 4:
            undoManager().undo();
            break;
        default:
            workflow->removeAction(all[below(all.size())]);
        }

        // The twin workflow gets the same personality, since the header decides the type at the
        // top, and its actions are disabled before they are added. It never went through the
        // edits, so a link left stale by one of them shows as a difference.
        const auto fresh = KTWorkflow::create();
        fresh->_setWorkflowPersonality(workflow->_workflowPersonality());
        KTWorkflow::Actions twins;
        for (const auto& action : workflow->actions()) {
            twins << make(action->name().front());
            twins.last()->setDisabled(action->isDisabled());
        }
        fresh->addActions(twins);

        ASSERT_TRUE(isChain(order())) << "step " << step;
        ASSERT_EQ(routes(*workflow), routes(*fresh)) << "step " << step;
    }
}

TEST_F(Connections, TheHeaderFeedsTheFirstEnabledActionIfItCanTakeTheInput)
{
    start({ typed("A", "test.apples"), typed("B", TypeId::CocoaURL) });
    makeApplication();
    EXPECT_FALSE(workflow->_shouldShowWorkflowHeaderOutputConnection());
    // The header cannot feed A, whose type has no conversion from a path. With A disabled, B comes
    // first and takes the path as a URL.
    action('A')->setDisabled(true);
    EXPECT_TRUE(workflow->_shouldShowWorkflowHeaderOutputConnection());
    action('B')->setIgnoresInput(true);
    EXPECT_EQ(workflow->_firstActionToConnectToHeaderView(), nullptr);
}

TEST_F(Connections, TheWorkflowDeliversWhatItsLatestProviderDoes)
{
    start({ typed("A"), typed("B", TypeId::CocoaURL), passThrough("C") });
    makeApplication();
    EXPECT_THAT(workflow->_workflowOutputTypeNames(), ElementsAre(TypeId::CocoaURL));
    // C hands on what reaches it, so the result moves up the chain as providers drop out: B's URL,
    // then A's string, then the header's path.
    action('B')->setDisabled(true);
    EXPECT_THAT(workflow->_workflowOutputTypeNames(), ElementsAre(TypeId::CocoaString));
    action('A')->setDisabled(true);
    EXPECT_THAT(workflow->_workflowOutputTypeNames(), ElementsAre(TypeId::CocoaPath));
    action('A')->setDisabled(false);
    // A pass-through action that ignores its input has nothing to hand on, even with A enabled
    // again.
    action('C')->setIgnoresInput(true);
    EXPECT_THAT(workflow->_workflowOutputTypeNames(), IsEmpty());
}

} // namespace
} // namespace kestrune
