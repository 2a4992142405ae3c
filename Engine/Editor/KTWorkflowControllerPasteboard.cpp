// How a KTWorkflowController turns what other programs drop into actions.

#include "Engine/Editor/KTWorkflowController.h"

#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/BuiltinActions/KTGetItemsAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTPasteboardURLs.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>

namespace kestrune {

namespace {

constexpr char MoviesAction[] = "com.vantrel.GetSpecifiedMovies";
constexpr char ContactsAction[] = "com.vantrel.Kestrune.GetSpecifiedAddressBookItems";
constexpr char PrismelAction[] = "com.vantrel.Prismel.kestrune.GetSpecifiedPrismelItems";
constexpr char PhotosAction[] = "com.vantrel.Kestrune.GetSpecifiedLumistoItems";
constexpr char MusicAction[] = "com.vantrel.Kestrune.GetSpecifiedMelvaryItems";
// A file type, unlike its neighbours, which are bundle identifiers of actions; addFiles compares
// the type of a dropped file with it.
constexpr char WorkflowFileType[] = "com.vantrel.kestrune-workflow";
constexpr char URLListAction[] = "com.vantrel.Kestrune.URLList";
constexpr char FilesAction[] = "com.vantrel.Kestrune.SpecifiedFiles";
constexpr char RunWorkflowAction[] = "com.vantrel.Kestrune.ExecuteWorkflow";

// What a conversion function gets to work with. It refers to the controller and the pasteboard
// without owning them, so it must not be kept beyond the call.
struct Drop {
    KTWorkflowController& controller;
    const QMimeData& pasteboard;
    qsizetype index;
    // The type whose row in `conversions` was chosen. addScript reads the data under it.
    QString type;
    /// The action that the type becomes, where that is always the same one.
    QString bundleIdentifier;

    // Null when there is no workflow or the action cannot be had, which addScript and addText
    // report as false.
    std::shared_ptr<KTAction> add(const QString& identifier, const Dictionary& parameters = {}) const
    {
        return controller.addActionWithBundleID(identifier, index, parameters);
    }
};

std::shared_ptr<KTAbstractAction> installedAction(const QString& bundleIdentifier)
{
    return KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier);
}

// A null action passes through quietly, as addActionWithBundleID has already dealt with it. Only
// an action of the wrong class raises the assertion.
std::shared_ptr<KTGetItemsAction> asItemsAction(const std::shared_ptr<KTAction>& action)
{
    auto itemsAction = std::dynamic_pointer_cast<KTGetItemsAction>(action);
    if (action && !itemsAction)
        assertionFailure(formatString("\"%@\" does not inherit from \"%@\"", action->className(), "KTGetItemsAction"));
    return itemsAction;
}

Array fileNames(const QMimeData& pasteboard)
{
    return Array(Pasteboard::propertyList(pasteboard, PasteboardType::Filenames).toStringList());
}

// Groups are preferred to people. A type that is offered but holds no identifiers does not count,
// so the next one is still tried.
Array contactUIDs(const QMimeData& pasteboard)
{
    for (const char* type : { kABGroupsUIDsPboardType, kABPeopleUIDsPboardType }) {
        if (Pasteboard::offers(pasteboard, type)) {
            if (const Array uids(Pasteboard::propertyList(pasteboard, type).toArray().toStringList()); !uids.isEmpty())
                return uids;
        }
    }
    return {};
}

// Makes the rows of the "URLlist" parameter: an entry with title T and address U becomes true, T,
// U, in that order.
Array urlRows(const QMimeData& pasteboard)
{
    Array rows;
    for (const Value& entry : KTGetSpecifiedURLsAction_urlsAndTitlesFromPasteboard(pasteboard))
        rows.append(Array { true, entry["title"], entry["url"] });
    return rows;
}

// Data of which no item can be read adds no action.

bool addItems(const Drop& drop)
{
    // The items are read before anything is added, so unreadable data leaves the workflow as it
    // was.
    const Array items = KTWorkflowController::itemsFromPasteboard(drop.pasteboard, drop.bundleIdentifier);
    return !items.isEmpty()
        && drop.controller.addSpecifiedItemsActionWithBundleID(drop.bundleIdentifier, drop.index, items);
}

// addAddressBookItemsActionAtIndex adds its action even when there is nothing to hand it, so the
// identifiers are checked here first.
bool addContacts(const Drop& drop)
{
    return !contactUIDs(drop.pasteboard).isEmpty()
        && drop.controller.addAddressBookItemsActionAtIndex(drop.index, drop.pasteboard);
}

bool addScript(const Drop& drop)
{
    return drop.add(drop.bundleIdentifier, { { "source", Pasteboard::string(drop.pasteboard, drop.type) } }) != nullptr;
}

bool addText(const Drop& drop)
{
    return drop.add(drop.bundleIdentifier, { { "enteredText", Pasteboard::string(drop.pasteboard) } }) != nullptr;
}

// Tries the narrowest meaning first: all movies, then a single workflow to run, then plain files.
bool addFiles(const Drop& drop)
{
    const Array paths = fileNames(drop.pasteboard);
    if (paths.isEmpty())
        return false;
    // The movie action is taken only if it can read at least as many items as there are paths.
    // Three files of which two are movies give 2 against 3, so all three go on as files and none
    // is lost.
    if (const Array movies = KTWorkflowController::itemsFromPasteboard(drop.pasteboard, MoviesAction);
        movies.size() >= paths.size())
        return drop.controller.addSpecifiedItemsActionWithBundleID(MoviesAction, drop.index, movies) != nullptr;

    // Only a lone workflow becomes an action that runs it; two workflows dropped together are
    // treated as files. Cleaning the path drops a trailing slash before the type is looked up, but
    // the action gets the path as it was.
    const QString first = paths[0].toString();
    if (paths.size() == 1
        && TypeIdentifiers::conformsTo(TypeIdentifiers::typeOfFile(QDir::cleanPath(first)), WorkflowFileType))
        return drop.controller.addRunWorkflowActionAtIndex(drop.index, first) != nullptr;
    return drop.controller.addTavrinItemsActionAtIndex(drop.index, drop.pasteboard) != nullptr;
}

/// A file manager offers a web location as the file that it is, and not as the address in it.
bool isWebAddress(const Value& text)
{
    // An address that is not a local file passes at once. A local file passes only if a web
    // address can be read from it.
    const QUrl url(text.toString());
    return !url.isLocalFile() || !KTGetSpecifiedURLsAction_urlFromWeblocFile(url).isEmpty();
}

// One ordinary file among the URLs sends the whole drop to addFiles, if file names are offered
// too. A location file dropped with a text file is therefore added as two files, while two
// location files become two rows of addresses.
bool addURLs(const Drop& drop)
{
    const QList<Value> urls = Pasteboard::propertyList(drop.pasteboard, PasteboardType::URL).toList();
    if (Pasteboard::offers(drop.pasteboard, PasteboardType::Filenames) && !std::ranges::all_of(urls, isWebAddress))
        return addFiles(drop);
    return !urlRows(drop.pasteboard).isEmpty()
        && drop.controller.addSpecifiedURLsActionAtIndex(drop.index, drop.pasteboard);
}

// One row of the table below: a pasteboard type and the function that turns its data into an
// action.
struct Conversion {
    const char* type = nullptr;
    /// Null for the editor's own formats, which the workflow view reads.
    bool (*add)(const Drop&) = nullptr;
    // Stays empty where the function chooses the action itself, as addFiles does, or where there
    // is no function.
    const char* bundleIdentifier = "";
};

/// The most preferred first.
constexpr Conversion conversions[] = {
    { KTActionsPboardType },
    { KTVariablesPboardType },
    { KTActionErrorsPboardType },
    { kSecretMailPboardType, addItems, "com.vantrel.GetSpecifiedMailItems" },
    { kABGroupsUIDsPboardType, addContacts },
    { kABPeopleUIDsPboardType, addContacts },
    { kHoravelDragPboardType, addItems, "com.vantrel.GetSpecifiedHoravelItems" },
    { kPrismelImageDataListPboardType, addItems, PrismelAction },
    { kPrismelAlbumDataListPboardType, addItems, PrismelAction },
    { kImageDataListPboardType, addItems, PhotosAction },
    { kAlbumDataListPboardType, addItems, PhotosAction },
    { kMelvaryDraggedPlistPboardType, addItems, MusicAction },
    { kMelvaryPlaylistPboardType, addItems, MusicAction },
    { kMelvaryFileTrackPboardType, addItems, MusicAction },
    { KTScriptSourcePboardType, addScript, "com.vantrel.Kestrune.RunScript" },
    { PasteboardType::URL, addURLs },
    { PasteboardType::Filenames, addFiles },
    { PasteboardType::String, addText, "com.vantrel.GetSpecifiedText" },
};

/// Hands the action just added the items that a pasteboard named, when there are any.
KTWorkflowController::ActionRef handingItems(
    const KTWorkflowController::ActionRef& action, const QString& message, const Array& items)
{
    // With a null action or no items no message is sent. The action is returned either way, so the
    // caller can tell whether it was added.
    if (action && !items.isEmpty())
        action->performMessage(message, items);
    return action;
}

} // namespace

// Lists the types in the order of the table, so that preference is the same here as in
// addActionsWithDataFromPasteboard. The list is built on the first call and shared after that.
const QStringList& KTWorkflowController::pasteboardTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const Conversion& conversion : conversions)
            list.append(conversion.type);
        return list;
    }();
    return types;
}

// The first row whose type is offered decides alone: if its function fails, no later type is
// tried. A pasteboard with both file names and text goes to addFiles, and the text is not used
// even when that returns false.
bool KTWorkflowController::addActionsWithDataFromPasteboard(const QMimeData& pasteboard, Index index)
{
    for (const Conversion& conversion : conversions) {
        if (Pasteboard::offers(pasteboard, conversion.type)) {
            // A row without a function gives false, which leaves the editor's own formats to the
            // workflow view.
            return conversion.add
                && conversion.add(
                    { *this, pasteboard, index.value_or(0), conversion.type, conversion.bundleIdentifier });
        }
    }
    return false;
}

// The other add methods here all come through this one. Without a workflow it returns null
// quietly, while an action that is missing or cannot be copied also raises an assertion.
KTWorkflowController::ActionRef KTWorkflowController::addActionWithBundleID(
    const QString& bundleIdentifier, Index index, const Dictionary& parameters)
{
    if (!m_workflow)
        return nullptr;
    const auto installed = installedAction(bundleIdentifier);
    if (!installed) {
        assertionFailure(formatString("Failed to load Action with bundle ID: \"%@\"", bundleIdentifier));
        return nullptr;
    }
    // The installed action is shared by everything that looks it up, so only a copy is changed and
    // inserted.
    ActionRef action = installed->realAction()->copy();
    if (!action) {
        assertionFailure(formatString("Failed to copy Action: \"%@\"", installed));
        return nullptr;
    }
    // The parameters are merged before the insertion, so the action arrives in the workflow with
    // its values in place. Parameters not named here keep the values of the installed action.
    action->parameters().addEntries(parameters);
    // Without an index the action goes to the end.
    _insertAction(action, index.value_or(m_workflow->actions().size()));
    return action;
}

// Appends to the items that the copy already has, whereas the variant that takes a pasteboard
// replaces them.
KTWorkflowController::ActionRef KTWorkflowController::addSpecifiedItemsActionWithBundleID(
    const QString& bundleIdentifier, Index index, const Array& items)
{
    const auto action = asItemsAction(addActionWithBundleID(bundleIdentifier, index));
    if (action && !items.isEmpty())
        action->appendItems(items);
    return action;
}

// The action is added first and then asked which types it reads. If the pasteboard offers none of
// them, or nothing can be read, the action is still returned, with the items it came with.
KTWorkflowController::ActionRef KTWorkflowController::addSpecifiedItemsActionWithBundleID(
    const QString& bundleIdentifier, Index index, const QMimeData& pasteboard)
{
    const auto action = asItemsAction(addActionWithBundleID(bundleIdentifier, index));
    if (!action)
        return nullptr;
    const QStringList types = action->itemsPasteboardTypes();
    if (!Pasteboard::availableType(pasteboard, types).isEmpty()) {
        if (const Array items = action->itemsFromPasteboard(pasteboard, types); !items.isEmpty())
            action->setItems(items);
    }
    return action;
}

KTWorkflowController::ActionRef KTWorkflowController::addSpecifiedURLsActionAtIndex(
    Index index, const QMimeData& pasteboard)
{
    const Array rows = urlRows(pasteboard);
    // With no rows the parameter is left out rather than set to an empty list, so the action keeps
    // the list it came with.
    return addActionWithBundleID(
        URLListAction, index, rows.isEmpty() ? Dictionary() : Dictionary { { "URLlist", rows } });
}

// The file names go over as a message to the added action and not as a parameter. With none on the
// pasteboard the action is still added.
KTWorkflowController::ActionRef KTWorkflowController::addTavrinItemsActionAtIndex(
    Index index, const QMimeData& pasteboard)
{
    return handingItems(
        addActionWithBundleID(FilesAction, index), KTActionMessage::AddFileNames, fileNames(pasteboard));
}

// Like the method above, but with the identifiers of groups or, failing those, of people.
KTWorkflowController::ActionRef KTWorkflowController::addAddressBookItemsActionAtIndex(
    Index index, const QMimeData& pasteboard)
{
    return handingItems(
        addActionWithBundleID(ContactsAction, index), KTActionMessage::AddItemsWithUIDs, contactUIDs(pasteboard));
}

// The path is stored as given; whether it names a workflow is for the caller to check, as addFiles
// does.
KTWorkflowController::ActionRef KTWorkflowController::addRunWorkflowActionAtIndex(
    Index index, const QString& workflowPath)
{
    return addActionWithBundleID(RunWorkflowAction, index, { { "documentPath", workflowPath } });
}

// Reads the items without adding anything, so callers can decide first whether an action is
// worthwhile. Empty when the action is not installed, is of another class, or reads none of the
// offered types.
Array KTWorkflowController::itemsFromPasteboard(const QMimeData& pasteboard, const QString& bundleIdentifier)
{
    const auto installed = installedAction(bundleIdentifier);
    // Reading is left to the action's own class, through a throwaway copy that never enters a
    // workflow.
    const auto reader = installed ? asItemsAction(installed->realAction()->copy()) : nullptr;
    if (!reader || Pasteboard::availableType(pasteboard, reader->itemsPasteboardTypes()).isEmpty())
        return {};
    return reader->itemsFromPasteboard(pasteboard, reader->itemsPasteboardTypes());
}

} // namespace kestrune
