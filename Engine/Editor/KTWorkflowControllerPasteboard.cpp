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
constexpr char WorkflowFileType[] = "com.vantrel.kestrune-workflow";

struct Drop {
    KTWorkflowController& controller;
    const QMimeData& pasteboard;
    qsizetype index;
    QString type;
    /// The action that the type becomes, where that is always the same one.
    QString bundleIdentifier;

    std::shared_ptr<KTAction> add(const QString& identifier, const Dictionary& parameters = {}) const
    {
        return controller.addActionWithBundleID(identifier, index, parameters);
    }
};

std::shared_ptr<KTAbstractAction> installedAction(const QString& bundleIdentifier)
{
    return KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier);
}

std::shared_ptr<KTGetItemsAction> asItemsAction(const std::shared_ptr<KTAction>& action)
{
    auto itemsAction = std::dynamic_pointer_cast<KTGetItemsAction>(action);
    if (action && !itemsAction)
        assertionFailure(formatString("\"%@\" does not inherit from \"%@\"", action->className(), "KTGetItemsAction"));
    return itemsAction;
}

/// What the action would read from the pasteboard. Empty when it is not installed.
Array itemsFromPasteboard(const QMimeData& pasteboard, const QString& bundleIdentifier)
{
    const auto installed = installedAction(bundleIdentifier);
    const auto reader = installed ? asItemsAction(installed->realAction()->copy()) : nullptr;
    if (!reader || Pasteboard::availableType(pasteboard, reader->itemsPasteboardTypes()).isEmpty())
        return {};
    return reader->itemsFromPasteboard(pasteboard, reader->itemsPasteboardTypes());
}

// Data of which no item can be read adds no action.

bool addSpecifiedItemsAction(const Drop& drop, const QString& bundleIdentifier, const Array& items)
{
    const auto action = items.isEmpty() ? nullptr : asItemsAction(drop.add(bundleIdentifier));
    if (action)
        action->appendItems(items);
    return action != nullptr;
}

/// For an action that takes its items through a message.
bool addActionWithMessage(const Drop& drop, const QString& bundleIdentifier, const QString& message, const Array& items)
{
    const auto action = items.isEmpty() ? nullptr : drop.add(bundleIdentifier);
    if (action)
        action->performMessage(message, items);
    return action != nullptr;
}

bool addItems(const Drop& drop)
{
    return addSpecifiedItemsAction(
        drop, drop.bundleIdentifier, itemsFromPasteboard(drop.pasteboard, drop.bundleIdentifier));
}

bool addContacts(const Drop& drop)
{
    const Array uids(Pasteboard::propertyList(drop.pasteboard, drop.type).toArray().toStringList());
    return addActionWithMessage(drop, drop.bundleIdentifier, KTActionMessage::AddItemsWithUIDs, uids);
}

bool addScript(const Drop& drop)
{
    return drop.add(drop.bundleIdentifier, { { "source", Pasteboard::string(drop.pasteboard, drop.type) } }) != nullptr;
}

bool addText(const Drop& drop)
{
    return drop.add(drop.bundleIdentifier, { { "enteredText", Pasteboard::string(drop.pasteboard) } }) != nullptr;
}

bool addFiles(const Drop& drop)
{
    const QStringList paths = Pasteboard::propertyList(drop.pasteboard, PasteboardType::Filenames).toStringList();
    if (paths.isEmpty())
        return false;
    if (const Array movies = itemsFromPasteboard(drop.pasteboard, MoviesAction); movies.size() >= paths.size())
        return addSpecifiedItemsAction(drop, MoviesAction, movies);

    const QString firstType = TypeIdentifiers::typeOfFile(QDir::cleanPath(paths.first()));
    if (paths.size() == 1 && TypeIdentifiers::conformsTo(firstType, WorkflowFileType))
        return drop.add("com.vantrel.Kestrune.ExecuteWorkflow", { { "documentPath", paths.first() } }) != nullptr;
    return addActionWithMessage(
        drop, "com.vantrel.Kestrune.SpecifiedFiles", KTActionMessage::AddFileNames, Array(paths));
}

/// A file manager offers a web location as the file that it is, and not as the address in it.
bool isWebAddress(const Value& text)
{
    const QUrl url(text.toString());
    return !url.isLocalFile() || !KTGetSpecifiedURLsAction_urlFromWeblocFile(url).isEmpty();
}

bool addURLs(const Drop& drop)
{
    const QList<Value> urls = Pasteboard::propertyList(drop.pasteboard, PasteboardType::URL).toList();
    if (Pasteboard::offers(drop.pasteboard, PasteboardType::Filenames) && !std::ranges::all_of(urls, isWebAddress))
        return addFiles(drop);

    Array rows;
    for (const Value& entry : KTGetSpecifiedURLsAction_urlsAndTitlesFromPasteboard(drop.pasteboard))
        rows.append(Array { true, entry["title"], entry["url"] });
    return !rows.isEmpty() && drop.add(drop.bundleIdentifier, { { "URLlist", rows } });
}

struct Conversion {
    const char* type = nullptr;
    /// Null for the editor's own formats, which the workflow view reads.
    bool (*add)(const Drop&) = nullptr;
    const char* bundleIdentifier = "";
};

/// The most preferred first.
constexpr Conversion conversions[] = {
    { KTActionsPboardType },
    { KTVariablesPboardType },
    { KTActionErrorsPboardType },
    { kSecretMailPboardType, addItems, "com.vantrel.GetSpecifiedMailItems" },
    { kABGroupsUIDsPboardType, addContacts, ContactsAction },
    { kABPeopleUIDsPboardType, addContacts, ContactsAction },
    { kHoravelDragPboardType, addItems, "com.vantrel.GetSpecifiedHoravelItems" },
    { kPrismelImageDataListPboardType, addItems, PrismelAction },
    { kPrismelAlbumDataListPboardType, addItems, PrismelAction },
    { kImageDataListPboardType, addItems, PhotosAction },
    { kAlbumDataListPboardType, addItems, PhotosAction },
    { kMelvaryDraggedPlistPboardType, addItems, MusicAction },
    { kMelvaryPlaylistPboardType, addItems, MusicAction },
    { kMelvaryFileTrackPboardType, addItems, MusicAction },
    { KTScriptSourcePboardType, addScript, "com.vantrel.Kestrune.RunScript" },
    { PasteboardType::URL, addURLs, "com.vantrel.Kestrune.URLList" },
    { PasteboardType::Filenames, addFiles },
    { PasteboardType::String, addText, "com.vantrel.GetSpecifiedText" },
};

} // namespace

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

bool KTWorkflowController::addActionsWithDataFromPasteboard(const QMimeData& pasteboard, Index index)
{
    for (const Conversion& conversion : conversions) {
        if (Pasteboard::offers(pasteboard, conversion.type)) {
            return conversion.add
                && conversion.add(
                    { *this, pasteboard, index.value_or(0), conversion.type, conversion.bundleIdentifier });
        }
    }
    return false;
}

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
    ActionRef action = installed->realAction()->copy();
    if (!action) {
        assertionFailure(formatString("Failed to copy Action: \"%@\"", installed));
        return nullptr;
    }
    action->parameters().addEntries(parameters);
    _insertAction(action, index.value_or(m_workflow->actions().size()));
    return action;
}

} // namespace kestrune
