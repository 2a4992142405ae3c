// Writing a KTWorkflow as a document.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflowFormat.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/FileWrapper.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QScopeGuard>

#include <dlfcn.h>

namespace kestrune {

using namespace KTWorkflowFormat;

namespace {

// These names are looked up in the stub's "Contents" and put under the same names into that of the
// saved bundle.
constexpr char ExecutableFolder[] = "Linux";
constexpr char ResourcesFolder[] = "Resources";

// With `isChecked` the action may refuse, by an error or by an exception, and the result is then
// empty. Without it the action just writes what it has, which is enough for a digest.
std::optional<Dictionary> entryOf(KTAction& action, bool isChecked, Error* error)
{
    try {
        if (!isChecked) {
            Dictionary entry;
            action.writeToDictionary(entry);
            return entry;
        }
        return action.propertyList(error);
    } catch (...) {
        // The reason has to be asked for inside the handler, where there still is a current
        // exception.
        reportError(error,
            KTError(KTActionPropertiesError,
                KTLocalized(
                    "The action \\U201C%@\\U201D could not be saved because one or more of its properties are invalid.",
                    action.name()),
                currentExceptionReason(), KTLocalized("Check the action\\U02BCs properties and try again.")));
        return std::nullopt;
    }
}

// Stops at the first action that cannot be saved. A document without that action would look
// complete and lose it for good.
std::optional<Array> savedActions(const KTWorkflow::Actions& actions, bool areChecked, Error* error)
{
    Array elements;
    for (const auto& action : actions) {
        const auto entry = entryOf(*action, areChecked, error);
        if (!entry)
            return std::nullopt;
        // The flag goes beside the action as well, which is where `loadAction` looks for it.
        elements.append(Dictionary { { ActionKey, *entry }, { IsViewVisibleKey, (*entry)[IsViewVisibleKey] } });
    }
    return elements;
}

// Filed by the connector's UUID, so the order of the connectors is not saved.
Dictionary savedConnectors(const KTWorkflow::Connectors& connectors)
{
    Dictionary entries;
    for (const auto& connector : connectors)
        entries.set(connector->UUID(), connector->propertyList());
    return entries;
}

/// Nil for none.
Value savedVariables(const KTWorkflow::Variables& variables)
{
    Array entries;
    for (const auto& variable : variables)
        entries.append(variable->propertyList());
    return entries.isEmpty() ? Value() : entries;
}

/// Without an Info.plist from the kind, the bundle keeps the one it has.
void addInfoPlist(FileWrapper& contents, const KTWorkflowMetaData& metaData)
{
    // A failure here is only logged and does not stop the save, since the workflow itself is in
    // the document file.
    Error error;
    const auto infoPlist = metaData.personality()->infoPlistForWorkflowMetaData(metaData, &error);
    if (const auto data
        = infoPlist ? PropertyList::encode(*infoPlist, PropertyList::Format::Xml, &error) : std::nullopt)
        contents.setChild(FileWrapper::regularFile("Info.plist", *data));
    if (error) {
        Log::message("%s: Error generating Info.plist fileWrapper: %@.",
            "fileWrapperForWritingReturningSavedPropertyList", error);
    }
}

/// This library, as it is installed, and the name by which programs ask for it.
struct OwnLibrary {
    // The path has its links resolved while the name is the one the library was loaded by. If
    // "libfoo.so.1" is a link to "libfoo.so.1.2", the path ends in "libfoo.so.1.2" and the name is
    // "libfoo.so.1".
    QString path;
    QString name;
};

OwnLibrary ownLibrary()
{
    // `dladdr` finds the loaded file that contains a given address, here that of this very
    // function. It returns 0 if there is none.
    Dl_info own {};
    if (::dladdr(reinterpret_cast<void*>(&ownLibrary), &own) == 0 || !own.dli_fname)
        return {};
    const QFileInfo loaded(QFile::decodeName(own.dli_fname));
    // The canonical path is empty if the file no longer exists, and `readApplicationStub` then
    // refuses to make an application.
    return { loaded.canonicalFilePath(), loaded.fileName() };
}

/// The "Contents" of the application stub. Null unless it has a program, since an application could not start without.
///
/// The stub's program finds this library by a path relative to itself, which a copy saved elsewhere cannot. The copy
/// gets a link to the library beside the program, which its program looks for first, so that the application starts
/// wherever it is saved as long as this Kestrune stays installed where it is.
std::shared_ptr<FileWrapper> readApplicationStub(Error* error)
{
    const auto stub = _KTKestruneApplicationStubBundle();
    Error readError;
    // Null either without a stub, where `readError` stays empty, or when the reading fails, where
    // it says why. The error below picks its reason accordingly.
    auto contents = stub ? FileWrapper::read(Files::join(stub->path(), ContentsFolder), &readError) : nullptr;
    const auto executables = contents ? contents->child(ExecutableFolder) : nullptr;
    if (const OwnLibrary library = ownLibrary(); executables && executables->isDirectory() && !library.path.isEmpty()) {
        // `executables` belongs to `contents`, so the link is part of what is returned.
        executables->setChild(FileWrapper::symbolicLink(library.name, library.path));
        return contents;
    }

    reportError(error,
        KTError(KTGeneralError, KTLocalized("The application could not be saved."),
            readError ? readError.description() : KTLocalized("The Application Stub is missing or incomplete."))
            .withDetail(ErrorKey::UnderlyingError, readError ? Value(readError) : Value()));
    return nullptr;
}

} // namespace

std::optional<Dictionary> KTWorkflow::propertyListReturningError(Error* error)
{
    return _propertyListUpdatingParameters(true, error);
}

// `propertyListReturningError` passes true and a save passes false, so whoever saves has to see to
// it that the parameters are up to date.
std::optional<Dictionary> KTWorkflow::_propertyListUpdatingParameters(bool updatesParameters, Error* error)
{
    return documentPropertyList(updatesParameters, DocumentForm::Saved, error);
}

// Builds the document for both purposes. The saved form has checked actions and the connectors,
// while the digest form takes the actions unchecked and leaves the connectors out.
std::optional<Dictionary> KTWorkflow::documentPropertyList(bool updatesParameters, DocumentForm form, Error* error)
{
    // Comes before the actions are written, so that their entries hold the updated parameters.
    if (updatesParameters)
        updateParameters();
    const bool isSaved = form == DocumentForm::Saved;
    const auto elements = savedActions(actions(), isSaved, error);
    if (!elements)
        return std::nullopt;

    // Starts from what was last read or saved, so that entries this code does not know are written
    // back. It is a copy, because a save that fails later must not have changed the saved property
    // list.
    Dictionary document = m_savedPropertyList ? m_savedPropertyList->copy() : Dictionary();
    document.set(ActionsKey, *elements);
    document.set(ConnectorsKey, isSaved ? Value(savedConnectors(connectors())) : Value());
    document.set(KTWorkflowPropertyListVariablesKey, savedVariables(variables()));
    // Written whatever version was read. A version 1 document becomes a current one, whose actions
    // already have their old names as comments.
    document.set(VersionKey, CurrentVersion);

    // Where there is nothing new to say, what was read stays.
    const auto host = Bundle::mainBundle();
    document.addEntries({ { ApplicationVersionKey, host->infoValue("CFBundleShortVersionString") },
        { ApplicationBuildKey, host->infoValue("CFBundleVersion") } });
    if (!m_owningApplication.isEmpty())
        document.set(OwningApplicationKey, m_owningApplication);
    if (const Dictionary metaData = m_metaData ? m_metaData->metaData() : Dictionary(); !metaData.isEmpty())
        document.set(MetaDataKey, metaData);
    return document;
}

// A digest of the content, by which two states of a workflow can be compared. It leaves the
// parameters as they are and reports no errors: if the document cannot be built or encoded, the
// result is empty.
QString KTWorkflow::_propertyListDigest()
{
    // UUIDs that are made up afresh by each load say nothing of the content, nor do the connectors that they name.
    auto document = documentPropertyList(false, DocumentForm::Digest, nullptr);
    if (!document)
        return {};
    for (const Value& element : (*document)[ActionsKey].toArray()) {
        for (const QString& key : { KTActionKey::UUID, KTActionKey::InputUUID, KTActionKey::OutputUUID })
            element[ActionKey].toDictionary().remove(key);
    }

    // SHA-1 gives 20 bytes, written as 40 hexadecimal digits.
    const auto data = PropertyList::encode(*document);
    return data ? QString::fromLatin1(QCryptographicHash::hash(*data, QCryptographicHash::Sha1).toHex()) : QString();
}

// Returns the bundle to write. If `originalContents` is a directory it is changed in place and
// returned, so that its other files are kept. `savedPropertyList` is filled only on success.
std::shared_ptr<FileWrapper> KTWorkflow::fileWrapperForWritingReturningSavedPropertyList(Dictionary* savedPropertyList,
    const QString& documentType, const std::shared_ptr<FileWrapper>& originalContents, Error* error)
{
    // All that can fail comes first, so that a failure leaves the caller's wrapper as it was.
    if (actions().size() > MaximumActions) {
        reportError(error,
            KTError(KTGeneralError, KTLocalized("The workflow could not be saved."),
                KTLocalized("It has more than %ld actions, which a workflow cannot have: it could not be opened again.",
                    MaximumActions)));
        return nullptr;
    }
    const auto document = _propertyListUpdatingParameters(false, error);
    // Skipped if the document could not be built, in which case `error` is already set.
    const auto data = document ? PropertyList::encode(*document, PropertyList::Format::Xml, error) : std::nullopt;
    if (!data)
        return nullptr;
    const bool isApplication = documentType == KTApplicationDocumentType;
    // Read before the bundle is touched, since a missing stub makes the save fail.
    const auto stub = isApplication ? readApplicationStub(error) : nullptr;
    if (isApplication && !stub)
        return nullptr;

    // An original that is a flat file cannot hold a bundle, so a new directory takes its place, as
    // it does when there is no original.
    auto bundle = originalContents && originalContents->isDirectory() ? originalContents : FileWrapper::directory();
    auto contents = bundle->child(ContentsFolder);
    // The same for "Contents": if it is missing, or is not a directory, a new one is put into the
    // bundle.
    if (!contents || !contents->isDirectory())
        bundle->setChild(contents = FileWrapper::directory(ContentsFolder));

    contents->setChild(FileWrapper::regularFile(DocumentFile, *data));
    if (_workflowPersonality())
        addInfoPlist(*contents, *m_metaData);
    // Only an application has a stub. For a workflow both lookups give null, and folders of these
    // names that the bundle already has are left alone.
    for (const char* name : { ExecutableFolder, ResourcesFolder }) {
        if (const auto folder = stub ? stub->child(name) : nullptr)
            contents->setChild(folder);
    }

    if (savedPropertyList)
        *savedPropertyList = *document;
    return bundle;
}

// The URL is passed as the original too, so that saving over an existing bundle keeps the files in
// it that this code does not write.
bool KTWorkflow::writeToURL(const QUrl& url, Error* error)
{
    const QString type = TypeIdentifiers::typeOfFile(url.toLocalFile());
    const bool isApplication = TypeIdentifiers::conformsTo(type, TypeId::Application);
    return writeToURLOfType(url, isApplication ? KTApplicationDocumentType : KTWorkflowDocumentType, url, error);
}

// Writes to `url`, taking over the other files of the bundle at `originalURL`. The workflow's URL,
// saved property list and unsaved mark change only after the write has succeeded.
bool KTWorkflow::writeToURLOfType(const QUrl& url, const QString& documentType, const QUrl& originalURL, Error* error)
{
    const QString path = url.toLocalFile();

    // The whole bundle is exchanged, so a file in it that could not be read would be lost.
    const QString originalPath = originalURL.toLocalFile();
    std::shared_ptr<FileWrapper> original;
    // An original that is missing or is a flat file has nothing to carry over, and `original`
    // stays null. A directory that cannot be read ends the save.
    if (QFileInfo(originalPath).isDir()) {
        original = FileWrapper::read(originalPath, error);
        if (!original)
            return false;
    }

    const auto metaData = m_metaData;
    const auto setSaveName = [&](const QString& name) {
        if (metaData)
            metaData->setDocumentSaveName(name);
    };
    // Must be made before the name changes, since it takes the old name now. Every return before
    // `dismiss` puts that name back.
    auto restoreSaveName
        = qScopeGuard(std::bind_front(setSaveName, metaData ? metaData->documentSaveName() : QString()));
    // Set before the bundle is built, because the Info.plist is made from this metadata. Saving to
    // "Notes.workflow" sets "Notes".
    setSaveName(Files::removingExtension(Files::lastComponent(path)));

    Dictionary document;
    const auto bundle = fileWrapperForWritingReturningSavedPropertyList(&document, documentType, original, error);
    if (!bundle || !bundle->write(path, error))
        return false;

    // The write has succeeded, so the new name stays.
    restoreSaveName.dismiss();
    setFileURL(url);
    // From here on this document is the base for the next save, and `version` answers from it.
    setSavedPropertyList(document);
    setHasUnsavedChanges(false);
    return true;
}

} // namespace kestrune
