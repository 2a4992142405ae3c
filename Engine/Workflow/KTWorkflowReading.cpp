// Reading a KTWorkflow from a document.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflowFormat.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Applications.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/FileWrapper.h"
#include "Platform/System/Files.h"
#include "Platform/System/Security/BundleAssessment.h"

#include <unistd.h>

namespace kestrune {

using namespace KTWorkflowFormat;

namespace {

// `fileName` is empty when the caller has no file to name, as in `readFromPropertyList`, and the
// message then does without it. `tooLargeError` builds on this error and adds its own reason.
Error damagedError(const QString& fileName)
{
    return KTError(KTDamagedDocumentError,
        fileName.isEmpty()
            ? KTLocalized("The document could not be opened because it is damaged or incomplete.")
            : KTLocalized(
                "The document \\U201C%@\\U201D could not be opened because it is damaged or incomplete.", fileName));
}

// Exactly `MaximumActions` is still accepted. `fileWrapperForWritingReturningSavedPropertyList`
// applies the same limit, so the two must change together or a saved workflow could not be read
// back.
bool hasTooManyActions(const Dictionary& document)
{
    return document[ActionsKey].toList().size() > MaximumActions;
}

// The error keeps the code `KTDamagedDocumentError`, so callers that test the code treat it like
// any damaged document. Only the failure reason tells the two apart.
Error tooLargeError(const QString& fileName)
{
    return damagedError(fileName).withDetail(ErrorKey::FailureReason,
        KTLocalized("It holds more than %ld actions, which a workflow cannot have.", MaximumActions));
}

Error newerVersionError(const QString& fileName)
{
    return KTError(KTNewerDocumentError,
        fileName.isEmpty()
            ? KTLocalized("The document could not be opened because it was saved with a newer version of Kestrune.")
            : KTLocalized("The document \\U201C%@\\U201D could not be opened because it was saved with a newer version "
                          "of Kestrune.",
                fileName),
        {}, KTLocalized("Upgrade to a newer version of OS"));
}

/// Whether the entries that are read are of the right kinds. Were they skipped, the next save would lose them.
bool isWellFormed(const Dictionary& document)
{
    // The kinds are those that the reading below relies on. A key that is read in a new way needs
    // its row here.
    static constexpr std::pair<const char*, Value::Kind> expectedKinds[] = {
        { VersionKey, Value::Kind::String },
        { OwningApplicationKey, Value::Kind::String },
        { ActionsKey, Value::Kind::Array },
        { KTWorkflowPropertyListVariablesKey, Value::Kind::Array },
        { MetaDataKey, Value::Kind::Dictionary },
    };
    // A key that is absent passes, since each of these entries may be missing. Only an entry that
    // is present with another kind makes the document damaged.
    for (const auto& [key, kind] : expectedKinds) {
        if (document.containsKey(key) && document[key].kind() != kind)
            return false;
    }
    // The elements of "variables" must be dictionaries, because
    // `loadVariablesFromWorkflowDocument` skips the others. Elements of "actions" are not checked
    // here, because `loadAction` turns an unusable one into a placeholder.
    return std::ranges::all_of(document[KTWorkflowPropertyListVariablesKey].toList(), &Value::isDictionary);
}

/// The metadata of a document that was saved without any; nil for an extension that names no kind.
Value metaDataForExtension(const QString& extension)
{
    if (extension == u"app")
        return Dictionary { { KTWorkflowTypeIdentifierKey, KTWorkflowTypeIdentifierApplication } };
    if (extension == u"workflow")
        return Dictionary { { KTWorkflowTypeIdentifierKey, KTWorkflowTypeIdentifierWorkflow } };
    return {};
}

/// The action of an element of "actions", or else a placeholder. Either may come with an error.
std::shared_ptr<KTAction> loadAction(const Value& element, bool isVersion1, Error& error)
{
    // An action edits its definition in place, so it must not share it with the caller's property list.
    Dictionary entry = element[ActionKey].toDictionary().deepCopy();
    // The flag is saved beside the action as well as in it. The one beside it wins, and is put
    // into the entry before the loader sees it.
    if (const Value isViewVisible = element[IsViewVisibleKey]; !isViewVisible.isNil())
        entry.set(IsViewVisibleKey, isViewVisible);

    // Stays null if the element holds no dictionary, or if the loader throws or finds nothing. An
    // exception is logged and goes no further, so one bad action does not stop the rest of the
    // document from loading.
    std::shared_ptr<KTAction> action;
    if (element[ActionKey].isDictionary())
        logExceptions([&] { action = KTActionLoader::sharedActionLoader().actionWithPropertyList(entry, &error); });
    if (!action)
        return KTPlaceholderAction::create(entry, error);

    // In version 1 the user renamed an action, where now there is a comment.
    const auto savedName = element[ActionKey][KTActionKey::Name].asString();
    // A version 1 action saved as "Fetch the list", whose own name is "Get URL", gets the comment
    // "Fetch the list". A saved name equal to the action's own says nothing new and is dropped.
    if (isVersion1 && savedName && *savedName != action->name())
        action->setComment(*savedName);
    return action;
}

// The workflow is created in a shared pointer before it reads, because `loadActions` gives its
// actions a weak reference to it. If the reading fails, the half-made workflow is dropped and the
// result is null.
template <class Read> std::shared_ptr<KTWorkflow> createByReading(Read read)
{
    auto workflow = KTWorkflow::create();
    return read(*workflow) ? workflow : nullptr;
}

} // namespace

// Null on failure, with the reason in `error`. Unlike the two methods below, this way also gives
// the workflow a file URL.
std::shared_ptr<KTWorkflow> KTWorkflow::createWithContentsOfURL(const QUrl& url, Error* error)
{
    return createByReading([&](KTWorkflow& workflow) { return workflow.readFromURL(url, error); });
}

std::shared_ptr<KTWorkflow> KTWorkflow::createWithFileWrapper(const FileWrapper& wrapper, Error* error)
{
    return createByReading([&](KTWorkflow& workflow) { return workflow.readFromFileWrapper(wrapper, error); });
}

std::shared_ptr<KTWorkflow> KTWorkflow::createWithPropertyList(const Dictionary& propertyList, Error* error)
{
    return createByReading([&](KTWorkflow& workflow) { return workflow.readFromPropertyList(propertyList, error); });
}

// The version of the document last read or saved, not of what the next save writes, which is
// `CurrentVersion`. A workflow with no such document, or whose document names no version, answers
// `CurrentVersion`.
QString KTWorkflow::version() const
{
    return Value(m_savedPropertyList)[VersionKey].asString().value_or(CurrentVersion);
}

bool KTWorkflow::checkDocumentVersion(const Dictionary& propertyList)
{
    // Compared as text, which is what other readers of these documents do.
    return propertyList[VersionKey].toString() <= CurrentVersion;
}

// The file URL is set only after the document has been read, so a failed read leaves the earlier
// URL in place.
bool KTWorkflow::readFromURL(const QUrl& url, Error* error)
{
    if (!requireParameter(!url.isEmpty(), "absoluteURL"))
        return false;

    // By the bytes of the path, which may not be UTF-8.
    const QString path = FileNames::pathOfUrl(url);
    const QString fileName = Files::lastComponent(path);
    // Asked before reading, so that a missing file or a lack of permission is reported with the
    // system's reason and not as a damaged document.
    if (::access(FileNames::bytes(path).constData(), R_OK) != 0) {
        // Kept at once, because building the message may make calls that change `errno`.
        const int number = errno;
        return fail(error,
            Error::fromErrno(number, KTLocalized("The document \\U201C%@\\U201D could not be opened.", fileName)));
    }

    // The rest of a bundle may be large, and is not needed until it is saved.
    const auto status = FileNames::status(path, true);
    // A directory is a bundle with the document inside it, and anything else is the document
    // itself. If the read fails, empty data goes to `readDocument`, which reports the error.
    const auto data = Files::read(status && S_ISDIR(status->st_mode) ? Files::join(path, DocumentPath) : path);
    if (!readDocument(data.value_or(QByteArray()), fileName, error))
        return false;
    setFileURL(url);
    return true;
}

// The same as `readFromURL` for contents already in memory, but the workflow gets no file URL. A
// bundle without a document inside is passed on as empty data.
bool KTWorkflow::readFromFileWrapper(const FileWrapper& wrapper, Error* error)
{
    const FileWrapper* file = wrapper.isDirectory() ? wrapper.child(DocumentPath).get() : &wrapper;
    return readDocument(file ? file->contents() : QByteArray(), wrapper.preferredFilename(), error);
}

// Makes the checks of `readFromPropertyList` beforehand, because only here is there a file name to
// put into the errors.
bool KTWorkflow::readDocument(const QByteArray& data, const QString& fileName, Error* error)
{
    auto document = PropertyList::decode(data).asDictionary();
    // The version comes before the shape. A newer document may hold entries of other kinds, and
    // its user should hear that it is newer, not that it is damaged.
    if (document && !checkDocumentVersion(*document))
        return fail(error, newerVersionError(fileName));
    if (!document || !isWellFormed(*document))
        return fail(error, damagedError(fileName));
    if (hasTooManyActions(*document))
        return fail(error, tooLargeError(fileName));

    // Filled in before the reading, which chooses the workflow's kind from this entry. A document
    // without metadata in "Notes.app" is read as an application.
    if (!document->containsKey(MetaDataKey))
        document->set(MetaDataKey, metaDataForExtension(Files::extension(fileName)));
    if (!readFromPropertyList(*document, error))
        return false;

    // Kept whole, since `documentPropertyList` starts the next save from it. Entries that are not
    // understood here survive a round trip that way.
    setSavedPropertyList(document);
    setOwningApplication((*document)[OwningApplicationKey].toString());
    // The metadata object was made by the reading above, so the name can be set only now.
    // "Notes.workflow" gives "Notes".
    if (m_metaData)
        m_metaData->setDocumentSaveName(Files::removingExtension(fileName));
    return true;
}

// The checks come before the first change, so a property list that is refused leaves the workflow
// as it was. After them the method succeeds: trouble with single actions goes into
// `m_loadingErrors` and does not fail the read.
bool KTWorkflow::readFromPropertyList(const Dictionary& propertyList, Error* error)
{
    if (!checkDocumentVersion(propertyList))
        return fail(error, KTError(KTNewerDocumentError, {}));
    if (!isWellFormed(propertyList))
        return fail(error, damagedError({}));
    if (hasTooManyActions(propertyList))
        return fail(error, tooLargeError({}));

    // Held until the method returns, so that the change spans the whole load and not its single
    // steps.
    const auto change = changingCanRun();
    _setWorkflowMetaData(
        KTWorkflowMetaData::workflowMetaDataForPersonality(nullptr, propertyList[MetaDataKey].toDictionary()));

    if (const auto savedVariables = propertyList[KTWorkflowPropertyListVariablesKey].asArray()) {
        // Emptied first, because `loadVariablesFromWorkflowDocument` appends to the list it finds.
        // It gets a deep copy, so that the variables share nothing with the caller's property
        // list.
        setVariables({});
        loadVariablesFromWorkflowDocument(savedVariables->deepCopy());
    }

    m_loadingErrors.clear();
    // A document that names no version counts as version 1, so the names its actions were given
    // become comments.
    if (const Array elements = propertyList[ActionsKey].toArray(); !elements.isEmpty())
        loadActions(elements, propertyList.value(VersionKey, "1") == "1");
    // Comes last, so that nothing done while loading leaves the workflow marked as edited.
    setHasUnsavedChanges(false);
    return true;
}

// Builds the new actions completely before it touches the old ones. Each element yields exactly
// one action, if need be a placeholder, so the order and the positions of the document are kept.
void KTWorkflow::loadActions(const Array& elements, bool isVersion1)
{
    // Actions of one bundle, or of one application, are common in a document: each is assessed and found once.
    const BundleAssessment::Memo assessments;
    const Applications::Memo applications;
    Actions loaded;
    for (const Value& element : elements) {
        Error error;
        // An error does not mean that the action is missing, since `loadAction` can return a
        // usable action together with one. Both are kept.
        loaded.append(loadAction(element, isVersion1, error));
        loaded.last()->setWorkflow(weakFrom(this));
        if (error)
            m_loadingErrors.append(error);
    }

    // The old actions may live on elsewhere, so each is cut off from this workflow: no longer
    // observed, not connected, and without a reference back.
    for (const auto& replaced : actions()) {
        unregisterObservingForAction(replaced);
        removeConnectionsForAction(replaced);
        replaced->setWorkflow({});
    }
    m_actions.assign(loaded);
    // `m_actions` has to be assigned before this, since the range counts positions in it.
    // Observing starts only after the connections are made, so making them here is not observed.
    connectRange({ 0, loaded.size() });
    for (const auto& action : std::as_const(loaded))
        registerObservingForAction(action);
}

// Replaces the connectors with saved ones. The actions must be loaded already, since both ends are
// looked up by UUID. An entry whose "from" or "to" is not a string is skipped.
void KTWorkflow::loadConnectors(const Dictionary& savedConnectors)
{
    for (const auto& connector : connectors())
        connector->disconnect();
    setConnectors({});

    // An end may carry more text after the UUID: "1A2B-3C4D - Get Text" gives "1A2B-3C4D". The
    // separator has blanks around it, so the hyphens inside a UUID do not split it, and a bare
    // UUID comes back whole.
    const auto actionAt = [this](const Value& end) { return actionForUUID(end.toString().section(" - ", 0, 0)); };
    for (const Value& entry : savedConnectors.values()) {
        if (entry["from"].isString() && entry["to"].isString())
            connectAction(actionAt(entry["from"]), actionAt(entry["to"]));
    }
}

} // namespace kestrune
