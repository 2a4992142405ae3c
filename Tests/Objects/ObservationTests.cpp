/*
 * Checks who hears of a change, in what order and on which thread. Document derives "title" from a
 * nested dictionary, and the fixture's record() turns each notice into a line of `log`, which the
 * tests compare as a whole, so that a surplus notice fails as surely as a missing one.
 * Dictionaries are shared handles: a copy taken from `details` edits the same contents and sets
 * off the same notices.
 */
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/MainThread.h"
#include "Tests/Support/Testing.h"

#include <thread>

namespace kestrune {
namespace {

/// Its "title" depends on "details.name".
class Document : public Object {
public:
    Value valueForKey(const QString& key) const override
    {
        return key == "title" ? details["name"] : key == "details" ? Value(details) : Value();
    }

    void setDetails(const Dictionary& replacement)
    {
        // Must be a named variable: it lives until the end of the function, so the assignment
        // falls within the announced change. An unnamed temporary would end before it.
        const auto change = changing("details");
        details = replacement;
    }

    Dictionary details { { "name", "a" } };

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override
    {
        // Ties "title" to the path, so that both replacing `details` and editing "name" inside it
        // count as changes of "title".
        return key == "title" ? QList<KeyPath> { "details.name" } : QList<KeyPath>();
    }
};

class Observation : public testing::Test {
protected:
    ChangeHandler record()
    {
        // Captures the fixture, so a subscription must not outlive the test. The prior format uses
        // only the first two arguments.
        return [this](const Change& change) {
            log << formatString(
                change.isPrior ? "%@ will leave %@" : "%@ %@>%@", change.key, change.oldValue, change.newValue);
        };
    }

    std::shared_ptr<Document> document = std::make_shared<Document>();
    QStringList log;
};

TEST_F(Observation, ADependentKeyFollowsAReplacedLinkAndLetsGoOfTheOldOne)
{
    Dictionary first = document->details;
    const Subscription subscription = document->observe("title", record(), { .prior = true });

    first.set("name", "b");
    document->setDetails(Dictionary { { "name", "c" } });
    // `first` is no longer linked to the document after setDetails, so "stale" must leave no trace
    // in the log.
    first.set("name", "stale");
    document->details.set("name", "d");

    EXPECT_EQ(log,
        (QStringList {
            "title will leave a", "title a>b", "title will leave b", "title b>c", "title will leave c", "title c>d" }));
}

TEST_F(Observation, TheWildcardHearsOfNewAndRemovedKeysButNotOfUnchangedOnes)
{
    const Subscription subscription = document->observe("details.*", record());
    // Sets the value already there, which gives no notice. The next key contains a dot and must be
    // taken whole, not split into a path.
    document->details.set("name", "a");
    document->details.set("with.dot", 1);
    document->details.remove("name");
    EXPECT_EQ(log, (QStringList { "with.dot (null)>1", "name a>(null)" }));
}

TEST_F(Observation, EitherSideMayEndFirstEvenDuringANotice)
{
    Dictionary details = document->details;
    Subscription second;
    // Runs before the later subscription's handler and cancels it in the middle of the notice, so
    // the change to "b" is never logged. `second` is declared first because the lambda refers to
    // it.
    const Subscription first = details.observe("name", [&](const Change&) { second.cancel(); });
    second = details.observe("name", record());
    details.set("name", "b");

    const Subscription outliving = document->observe("title", record());
    // Destroys the observed object while its subscription and the shared dictionary live on; the
    // next change must reach nobody.
    document.reset();
    details.set("name", "c");
    EXPECT_EQ(log, QStringList());

    // Without detach() the temporary subscription would end with this statement.
    details.observe("name", record()).detach();
    details.set("name", "d");
    EXPECT_EQ(log, QStringList { "name c>d" });
}

TEST_F(Observation, NoticesForWidgetsArriveOnTheMainThreadUnlessTheSubscriptionHasEnded)
{
    const Subscription kept = document->observe("title", record(), { .delivery = Delivery::MainThread });
    Subscription ended = document->observe("details.name", record(), { .delivery = Delivery::MainThread });
    const Subscription notified = NotificationCenter::observe(
        "Done", [&](const Notification& done) { log << done.object.toString(); }, Delivery::MainThread);

    std::thread([&] {
        document->details.set("name", "b");
        NotificationCenter::post("Done", "done");
    }).join();
    // Still empty because the main thread was blocked in join() and the worker may not call the
    // handlers itself.
    EXPECT_EQ(log, QStringList());
    // Cancels after the change but before its delivery, so the waiting notice must be dropped.
    ended.cancel();

    // "done" was posted last, so once it arrives the earlier notice has had its turn.
    ASSERT_TRUE(waitUntil([&] { return log.contains("done"); }));
    EXPECT_EQ(log, (QStringList { "title a>b", "done" }));
}

} // namespace
} // namespace kestrune
