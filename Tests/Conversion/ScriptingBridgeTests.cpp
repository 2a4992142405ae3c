/*
 * Tests the conversions that talk to a scriptable application, using small actions that turn
 * tracks into files, files into tracks and playlists into tracks. Each action derives from one of
 * the engine's conversion classes through MelvaryConversion, which supplies the application and
 * counts the requests for it. The fixture installs that application before a test makes any
 * action, since an action looks it up while being constructed. Further tests cover the delegates
 * that receive request errors, the registry's connections per thread, and the tables of terms and
 * codes.
 */
#include "Engine/Conversion/ScriptingBridge/KTAliasToSBObjectConversionAction.h"
#include "Engine/Conversion/ScriptingBridge/KTSBApplication.h"
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToAliasConversionAction.h"
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToSBObjectConversionAction.h"
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeAppRegistry.h"
#include "Engine/Conversion/ScriptingBridge/_KTSBApplicationDelegate.h"
#include "Engine/Conversion/ScriptingBridge/_KTSBRetainingApplicationDelegate.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Exception.h"
#include "Tests/Conversion/ConversionTesting.h"

#include <thread>

namespace kestrune {

namespace {

/// Counts how often it is asked for its application.
template <class Base> class MelvaryConversion : public Base {
public:
    std::shared_ptr<ScriptingApplication> scriptingBridgeApplication() override
    {
        ++applicationRequests;
        return application;
    }

    int applicationRequests = 0;
    // Looked up when the action is made, so the application must be installed by then. Being
    // public, it lets tests look at the delegate after a run.
    std::shared_ptr<KTSBApplication> application = KTSBApplication::withName("Melvary");
};

class TrackFiles : public MelvaryConversion<KTSBObjectToAliasConversionAction> {
public:
    bool isTypeValidForObject(const ScriptingObject& object) override { return object.classCode() == "cFlT"; }

    Array outputObjectArrayForInput(const ScriptingObject& track) override
    {
        // Stopping does not discard the item in hand: its file is still returned below and is
        // expected in the result.
        if (stopsAfterFirstItem)
            _stop();
        // The property code is found through its scripting term, so this also relies on the
        // application's table of terms.
        return { track.propertyValue(application->codesForPropertyNames()["location"]) };
    }

    bool stopsAfterFirstItem = false;
};
KT_REGISTER_ACTION(TrackFiles, KTSBObjectToAliasConversionAction)

class PlaylistTracks : public MelvaryConversion<KTSBObjectToSBObjectConversionAction> {
public:
    bool isTypeValidForObject(const ScriptingObject& object) override { return object.classCode() == "cUsP"; }

    Array outputObjectArrayForInput(const ScriptingObject& playlist) override
    {
        // A playlist that reports no elements adds nothing to the result.
        return Array(playlist.elements("cFlT").value_or(QList<ScriptingObject>()));
    }
};
KT_REGISTER_ACTION(PlaylistTracks, KTSBObjectToSBObjectConversionAction)

class FileTracks : public MelvaryConversion<KTAliasToSBObjectConversionAction> {
public:
    bool isTypeValidForObject(const ScriptingObject& object) override { return object.classCode() == "cFlT"; }

    std::optional<ScriptingObject> sbObjectForPath(const QString& path) override
    {
        // elementWithID only refers to the track; get() asks the application for it, and a path it
        // does not know gives no object.
        return sbApplication()->root().elementWithID("cFlT", Descriptor::text(path)).get();
    }
};
KT_REGISTER_ACTION(FileTracks, KTAliasToSBObjectConversionAction)

template <class Action> std::shared_ptr<Action> make()
{
    return KTAction::create<Action>();
}

Descriptor track(const QString& path)
{
    return mediaObject("Melvary", "cFlT", path);
}

// Tests compare the whole error with this one, so the domain, the code and the script number in
// the dictionary must all agree.
const Error noConversion(
    KTErrorDomain, KTNoConversionError, Dictionary { { ErrorKey::ScriptNumber, int(KTNoConversionError) } });

} // namespace

class ScriptingBridgeConversions : public testing::Test {
protected:
    const QString application = installMediaApplication("Melvary");
    // Both songs lie in one folder, so that "List" can serve as a playlist holding exactly these
    // two tracks.
    const QStringList songs { scratchFile("List/1.mp3"), scratchFile("List/2.mp3") };
};

TEST_F(ScriptingBridgeConversions, ObjectsBecomeFilesAndFilesObjects)
{
    Error error;
    EXPECT_EQ(make<TrackFiles>()->runWithInput(Descriptor::list({ track(songs[0]), track(songs[1]) }), &error),
        Value(aliasList(songs)));
    EXPECT_EQ(make<FileTracks>()->runWithInput(aliasList(songs), &error),
        Value(Descriptor::list({ track(songs[0]), track(songs[1]) })));
    // One playlist goes in and two tracks come out: the arrays given for each input are joined
    // into one flat list.
    EXPECT_EQ(make<PlaylistTracks>()->runWithInput(
                  Descriptor::list({ mediaObject("Melvary", "cUsP", scratchPath("List")) }), &error),
        Value(Descriptor::list({ track(songs[0]), track(songs[1]) })));
    EXPECT_FALSE(error);
}

TEST_F(ScriptingBridgeConversions, AnyFailureFailsTheWholeRun)
{
    const Descriptor playlist = mediaObject("Melvary", "cUsP", scratchPath("List"));
    const struct {
        const char* name;
        Value input;
    } cases[] = {
        { "not a list", aliasList(songs).descriptorAtIndex(1) },
        { "an object that is not there",
            Descriptor::list({ track(songs[0]), track(scratchPath("gone")), track(songs[1]) }) },
        { "an object of another kind", Descriptor::list({ track(songs[0]), playlist }) },
    };
    for (const auto& [name, input] : cases) {
        const auto action = make<TrackFiles>();
        Error error;
        EXPECT_TRUE(action->runWithInput(input, &error).isNil()) << name;
        EXPECT_EQ(error, noConversion) << name;
        // The delegate set for the run must be gone after a failure as well, or later requests
        // would still report to it.
        EXPECT_FALSE(action->application->delegate()) << name;
    }
}

TEST_F(ScriptingBridgeConversions, TheApplicationIsHeldForOneRun)
{
    const auto action = make<TrackFiles>();
    // An empty list is valid input and gives an empty list, not nil. The application is asked for
    // even then, and a caller may pass no error pointer.
    EXPECT_EQ(action->runWithInput(Descriptor::list(), nullptr), Value(Descriptor::list()));
    EXPECT_EQ(action->applicationRequests, 1);
    // Two tracks raise the count only from 1 to 2, so the application is fetched once for a run
    // and not once for an item.
    action->runWithInput(Descriptor::list({ track(songs[0]), track(songs[1]) }), nullptr);
    EXPECT_EQ(action->applicationRequests, 2);
    EXPECT_FALSE(action->application->delegate());
}

// Stopping differs from failing: the items converted so far are returned and no error is set.
TEST_F(ScriptingBridgeConversions, AStoppedRunGivesWhatItHasConverted)
{
    const auto action = make<TrackFiles>();
    action->stopsAfterFirstItem = true;
    Error error;
    EXPECT_EQ(action->runWithInput(Descriptor::list({ track(songs[0]), track(songs[1]) }), &error),
        Value(aliasList({ songs[0] })));
    EXPECT_FALSE(error);
}

TEST_F(ScriptingBridgeConversions, DelegatesKeepOrRaiseTheErrorsOfRequests)
{
    const auto connection = ScriptingApplication::withName("Melvary");
    // Making the reference does not fail, though nothing exists at its path; the error only arises
    // when get() sends a request.
    const ScriptingObject gone = connection->objectWithSpecifier(track(scratchPath("gone")));

    const auto retaining = _KTSBRetainingApplicationDelegate::applicationDelegate();
    connection->setDelegate(retaining);
    EXPECT_FALSE(gone.get());
    EXPECT_EQ(retaining->error().code(), ScriptErrorNumber::NoSuchObject);
    // A newly obtained delegate starts without an error, so what one has kept does not leak into
    // the next.
    EXPECT_FALSE(_KTSBRetainingApplicationDelegate::applicationDelegate()->error());

    // The same reference on the same connection now throws, because the delegate alone decides how
    // a failed request is reported.
    connection->setDelegate(_KTSBApplicationDelegate::applicationDelegate());
    try {
        gone.get();
        // Without this line the test would pass if get() simply returned.
        ADD_FAILURE() << "No exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.name(), GenericException);
        EXPECT_TRUE(exception.reason().startsWith("An error occured while executing a script: Can't get "));
    }
}

TEST_F(ScriptingBridgeConversions, EachThreadHasItsOwnConnections)
{
    auto& registry = KTScriptingBridgeAppRegistry::sharedAppRegistry();
    const QUrl url = QUrl::fromLocalFile(application);
    // Held until the end of the test, so the other thread's connection cannot turn up at the same
    // address and make the comparison below meaningless.
    const auto here = registry.scriptingAppForURL(url);
    ASSERT_TRUE(here);
    EXPECT_EQ(registry.scriptingAppForURL(url), here);
    EXPECT_FALSE(registry.scriptingAppForURL(QUrl::fromLocalFile(scratchPath("None.app"))));

    std::shared_ptr<ScriptingApplication> there;
    // Joining before going on makes it sound to read the variable that the thread has written.
    std::thread([&] { there = registry.scriptingAppForURL(url); }).join();
    ASSERT_TRUE(there);
    EXPECT_NE(there, here);
    EXPECT_EQ(there->name(), here->name());
}

TEST_F(ScriptingBridgeConversions, AnApplicationKnowsTheCodesOfItsTerms)
{
    const auto tables = KTSBApplication::withURL(QUrl::fromLocalFile(application));
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->classNamesForCodes().value("cFlT"), "file track");
    EXPECT_EQ(tables->codesForClassNames().value("file track"), FourCharCode("cFlT"));
    // Two terms may share a code: "file track" and "song" both lead to "cFlT", while the code
    // leads back only to "file track".
    EXPECT_EQ(tables->codesForClassNames().value("song"), FourCharCode("cFlT"));
    EXPECT_EQ(tables->codesForPropertyNames().value("image path"), FourCharCode("ipth"));
    EXPECT_FALSE(KTSBApplication::withURL(QUrl::fromLocalFile(scratchPath("None.app"))));
}

} // namespace kestrune
