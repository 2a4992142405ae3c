/*
 * Checks how a service's input and output types decide its other options, how these become an
 * NSServices entry, and how a saved service gets registered. Most tests build a Document from
 * saved metadata and read the derived values back through KTServiceWorkflowMetaData or, by way of
 * entryOf, from the info plist. The last one goes the whole way through the disk: it writes the
 * workflow into its bundle, installs it and looks it up among the registered services.
 */
#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"
#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/Desktop/Services.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Kinds/KindTesting.h"

namespace kestrune {
namespace {

constexpr char InputKey[] = "serviceInputTypeIdentifier";
constexpr char OutputKey[] = "serviceOutputTypeIdentifier";

// The first service in the info plist that the kind derives. The kind must give a plist with at
// least one entry, as neither is checked here.
Dictionary entryOf(const Document& document)
{
    return document.kind->infoPlistForWorkflowMetaData(document.metaData())
        .value()["NSServices"]
        .toArray()[0]
        .toDictionary();
}

TEST(ServiceKind, DerivesItsOptionsFromTheInput)
{
    // All cases save the output Text and ask to process the input, so the differences come from
    // the input alone. Only the phone number, a kind of data found within text, keeps that
    // request; the others turn it off. Files and web content cannot replace a selected text,
    // whereas a service without input can, with an empty header type.
    const struct {
        const char* input;
        const char* header;
        bool replacesText;
        bool processesInput;
    } cases[] = {
        { KTTypeID::Text, TypeId::CocoaString, true, false },
        { KTTypeID::RichText, TypeId::CocoaAttributedString, true, false },
        { KTTypeID::PhoneNumber, TypeId::CocoaString, true, true },
        { KTTypeID::FileSystemObject, TypeId::CocoaPath, false, false },
        { KTTypeID::WebContent, TypeId::CocoaWebArchive, false, false },
        { KTTypeID::Nothing, "", true, false },
    };
    for (const auto& [input, header, replacesText, processesInput] : cases) {
        SCOPED_TRACE(input);
        const Document document(KTWorkflowTypeIdentifierServicesMenu,
            { { InputKey, input }, { OutputKey, KTTypeID::Text }, { "serviceProcessesInput", true } });
        // The values are read from a copy, which must derive the same options as its source.
        const auto copy = std::dynamic_pointer_cast<KTServiceWorkflowMetaData>(document.metaData().copy());
        EXPECT_EQ(copy->headerInputType(), header);
        EXPECT_EQ(copy->replacesSelectedText(), replacesText);
        EXPECT_EQ(copy->serviceProcessesInput(), processesInput);
        EXPECT_EQ(copy->inputOptionTitle().startsWith("only "), processesInput);
    }
}

TEST(ServiceKind, TellsObserversWhatANewInputChanges)
{
    const Document document(KTWorkflowTypeIdentifierServicesMenu);
    auto& service = document.metaData<KTServiceWorkflowMetaData>();
    QList<Value> seen;
    // The observation is kept in a variable, since the observer has to stay in place for both
    // changes below.
    const auto observation
        = service.observe("replacesSelectedText", [&](const Change& change) { seen += change.newValue; });

    service.setValueForKey("replacesSelectedText", true);
    // Files cannot replace text, so the new input switches the option off again and sets the
    // output to Nothing. The observer sees true and then false, though only the first was set
    // directly.
    service.setInputType(KTTypeRegistry::sharedTypeRegistry().typeWithKestruneIdentifier(KTTypeID::FileSystemObject));
    EXPECT_EQ(seen, QList<Value>({ true, false }));
    EXPECT_EQ(service.metaData()[OutputKey], Value(KTTypeID::Nothing));

    // Cleared first, so that the flag seen below can only come from the setter.
    document.workflow->setHasUnsavedChanges(false);
    service.setServiceApplicationPath("/Applications/A.app");
    EXPECT_TRUE(document.workflow->hasUnsavedChanges());
}

TEST(ServiceKind, KeepsTypesThatAreNotKnownHere)
{
    for (const char* key : { InputKey, OutputKey }) {
        // Each round makes one of the two types unknown and leaves the other valid. The metadata
        // must come back exactly as saved, so opening and saving a workflow here does not lose a
        // type that another system knows.
        Dictionary saved { { KTWorkflowTypeIdentifierKey, KTWorkflowTypeIdentifierServicesMenu },
            { InputKey, KTTypeID::URL }, { OutputKey, KTTypeID::Text }, { "serviceProcessesInput", true } };
        saved.set(key, "org.example.chord");
        EXPECT_EQ(Document(KTWorkflowTypeIdentifierServicesMenu, saved).metaData().metaData(), saved);
    }
}

TEST(ServiceKind, DescribesWhenItIsOffered)
{
    const Document files(KTWorkflowTypeIdentifierServicesMenu, { { InputKey, KTTypeID::FileSystemObject } });
    // A document without a name gives neither a menu item nor a message, only the file types.
    EXPECT_EQ(entryOf(files), Dictionary({ { "NSSendFileTypes", Array { "public.item" } } }));

    writePropertyList(
        scratchPath("A.app/Contents/Info.plist"), Dictionary { { "CFBundleIdentifier", "org.example.a" } });
    const Document numbers(KTWorkflowTypeIdentifierServicesMenu,
        { { InputKey, KTTypeID::PhoneNumber }, { OutputKey, KTTypeID::Text },
            { "serviceApplicationPath", scratchPath("A.app") } });
    numbers.metaData().setDocumentSaveName("Dial");
    const Dictionary entry = entryOf(numbers);
    // The keys come back in sorted order, so the list must be sorted too.
    EXPECT_EQ(
        entry.keys(), QStringList({ "NSMenuItem", "NSMessage", "NSRequiredContext", "NSReturnTypes", "NSSendTypes" }));
    EXPECT_EQ(entry["NSRequiredContext"]["NSDetectedDataTypes"], Value(Array { "PhoneNumber" }));
    // The metadata holds the path of the application, while the entry names it by the identifier
    // from its Info.plist.
    EXPECT_EQ(entry["NSRequiredContext"]["NSApplicationIdentifier"], Value("org.example.a"));
}

TEST(ServiceKind, IsRegisteredOnceItIsSavedInItsFolder)
{
    bool wasAnnounced = false;
    const auto observation
        = DistributedNotifications::observe(Services::ChangedNotification, [&] { wasAnnounced = true; });
    const Document document(KTWorkflowTypeIdentifierServicesMenu);
    // A bundle without a document in it, which must not show up among the entries.
    document.bundle("Not a service");
    const QString path = document.bundle("Shout");
    // The contents have to be on disk before the installation, because the list of services is
    // read from the bundles.
    ASSERT_TRUE(document.workflow->writeToURL(QUrl::fromLocalFile(path)));
    EXPECT_FALSE(document.install(path));

    const auto entries = Services::entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0][Services::BundlePathKey], Value(path));
    EXPECT_EQ(Services::title(entries[0]), "Shout");
    // The notification goes out to other processes and comes back later, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return wasAnnounced; }));
}

} // namespace
} // namespace kestrune
