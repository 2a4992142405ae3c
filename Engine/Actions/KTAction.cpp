// Making, copying and saving an action, and its connection points. The rest of the class is in KTActionProperties.cpp,
// KTActionKeyValues.cpp, KTActionParameters.cpp, KTActionRun.cpp and KTActionOutput.cpp.

#include "Engine/Actions/KTAction.h"

#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QDir>

namespace kestrune {

// Turns actions into dictionaries and back, and keeps each side's selected type together with its
// connection points. The definition is a shared handle, so edits made through `definition()` reach
// the action, while the icons, the selected types and the deprecation flag are separate members
// that have to be carried across by hand. Copying therefore has a fixed order: a blank instance,
// the definition, then that extra state. State under `m_mutex` is read and replaced in short
// locked steps. The mutex is not recursive, so code that holds it must not call methods that lock
// it again.
KT_REGISTER_CLASS(KTAction, KTAbstractAction)

namespace {

// `writeToDictionary` strips these from the entry it writes, not from the action's own definition.
const std::array transientKeys { KTActionKey::LastErrorNumber, KTActionKey::LastErrorString,
    KTActionKey::LastErrorRange, KTActionKey::HasBeenRun, KTActionKey::UserDescription, KTActionKey::ResourceFailures,
    KTActionKey::IsCustom, KTActionKey::UseCount, KTActionKey::DateAdded };

Dictionary parametersToSave(const KTAction& action, const Dictionary& parameters)
{
    // The parameters in the entry may still be the action's own, so the removal and the joining
    // below are done on a deep copy. The editor and a run go on seeing arrays.
    Dictionary saved = parameters.deepCopy();
    saved.remove(KTTemporaryItemsPathParameter);
    for (const auto& [key, value] : saved) {
        if (value.isArray() && action.parameterKeyIsBoundToKTTokenField(key))
            saved.set(key, value.toArray().join());
    }
    return saved;
}

} // namespace

// Creation

std::shared_ptr<KTAction> KTAction::createWithContentsOfURL(const QUrl& url, Error* error)
{
    return KTActionLoader::sharedActionLoader().actionWithURL(url, error);
}

KTActionList KTAction::actionsFromDescriptions(const Array& descriptions, Error* error)
{
    // This pass changes the dictionaries inside `descriptions` themselves, and the next loop
    // relies on that when it asks for them again.
    for (const Value& description : descriptions) {
        for (const char* key : { "LayoutView", "ActionView", "StartedInActionMove" })
            description.toDictionary().remove(key);
    }

    KTActionList actions;
    for (const Value& description : descriptions) {
        const auto action
            = KTActionLoader::sharedActionLoader().actionWithPropertyList(description.toDictionary(), error);
        // The actions made so far are still returned. If the second of three descriptions fails,
        // the result holds one action, so a short list is the sign of a failure.
        if (!action)
            break;
        // The loader's own action keeps its identity, because only the copy is given new UUIDs.
        // They are generated after copying, since a copy may keep the UUID of its source.
        actions.append(action->copy());
        actions.last()->generateUUIDs();
    }
    return actions;
}

void KTAction::initWithDefinition(const Dictionary& entries, bool fromArchive)
{
    definition().addEntries(entries);
    // Without the key the flag stays as it was, rather than becoming false.
    if (entries.containsKey(KTActionKey::Deprecated))
        _setIsDeprecated(entries[KTActionKey::Deprecated].toBool());
    // This follows `addEntries`, so that UUIDs among the entries cannot overwrite the new ones.
    if (!fromArchive)
        generateUUIDs();
}

std::shared_ptr<KTAction> KTAction::createBlankInstance() const
{
    // The lookup uses the dynamic type, so copying through a `KTAction` pointer still gives an
    // object of the subclass. A class that the registry cannot create throws below instead of
    // being reduced to a plain `KTAction`.
    const ClassInfo* info = ClassRegistry::find(typeid(*this));
    if (info && info->create)
        return std::static_pointer_cast<KTAction>(info->create());
    throw Exception(InternalInconsistencyException,
        formatString("%@ cannot be copied, because it is not registered with KT_REGISTER_ACTION.", className()));
}

std::shared_ptr<KTAction> KTAction::copy() const
{
    auto copy = createBlankInstance();
    // Passing true for `fromArchive` keeps the UUIDs. This must come before `copyStateTo`, which
    // writes to the copy's definition and replaces the deprecation flag set here with the current
    // one.
    copy->initWithDefinition(definition(), true);
    copyStateTo(*copy);
    return copy;
}

void KTAction::copyStateTo(KTAction& copy) const
{
    copy._setIsDeprecated(isDeprecated());
    // `read` has released this action's lock before `exchange` takes the copy's, so the two are
    // never held together.
    copy.exchange(copy.m_icon, read(m_icon));
    copy.exchange(copy.m_largeIcon, read(m_largeIcon));
    storeSelectedTypes(copy.definition());
    copy.restoreSelectedTypes();
}

bool KTAction::isEqual(const Object& other) const
{
    if (&other == this)
        return true;
    // Two different actions without a UUID are never equal, even if all else matches.
    const auto* action = dynamic_cast<const KTAction*>(&other);
    if (!action || UUID().isEmpty() || UUID() != action->UUID())
        return false;
    const ClassInfo* info = ClassRegistry::find(typeid(*this));
    return typeid(*this) == typeid(other) || (info && info->inherits(typeid(other)));
}

// Saving

Dictionary KTAction::definition() const
{
    return read(m_definition);
}

void KTAction::_setDefinition(const Dictionary& definition)
{
    // Held to the end of the method, so that the replacement falls within the change. Handles
    // taken from `definition()` earlier still refer to the old dictionary, and the selected types
    // and the deprecation flag are not updated from the new one.
    const auto change = changing("definition");
    exchange(m_definition, definition);
}

void KTAction::writeToDictionary(Dictionary target)
{
    // A copy: what the entry leaves out or names otherwise stays in the action.
    Dictionary own = definition().copy();
    // The generic identifier takes the place of the ordinary one. With "a.b" as the bundle
    // identifier and "a.generic" as the generic one, the entry has only "a.generic", under
    // `BundleIdentifier`.
    if (const Value generic = own[KTActionKey::GenericBundleIdentifier]; !generic.isNil()) {
        own.set(KTActionKey::BundleIdentifier, generic);
        own.remove(KTActionKey::GenericBundleIdentifier);
    }
    for (const QString& key : transientKeys)
        own.remove(key);
    // The current choices are in members, and the definition may hold older ones or none.
    storeSelectedTypes(own);
    own.set(KTActionKey::ClassName, className());

    // A run may be under way. What belongs to it stays in the action and out of the entry.
    target.addEntries(own);
    // Removed from the target, not from `own`, so that a value the caller's dictionary already had
    // goes too.
    target.remove(KTActionKey::RuntimeParameters);
    if (const auto parameters = target[KTActionKey::Parameters].asDictionary())
        target.set(KTActionKey::Parameters, parametersToSave(*this, *parameters));
    // An empty version leaves in place any that came with the definition.
    if (const QString version = savedVersion(); !version.isEmpty())
        target.set(KTActionKey::ActionVersion, version);
}

std::optional<Dictionary> KTAction::propertyList(Error* error)
{
    Dictionary entry;
    writeToDictionary(entry);
    Error encodingError;
    if (PropertyList::isEncodable(entry, &encodingError))
        return entry;

    reportError(error,
        KTError(KTActionPropertiesError,
            KTLocalized(
                "The action \\U201C%@\\U201D could not be saved because one or more of its properties are invalid.",
                name()),
            encodingError.failureReason(), KTLocalized("Check the action\\U02BCs properties and try again.")));
    return std::nullopt;
}

Dictionary KTAction::_definitionForPasteboard() const
{
    // Going through `copy()` puts the current selected types into the dictionary, and the deep
    // copy keeps later edits of the form away from the action.
    Dictionary form = copy()->definition().deepCopy();
    if (const Array variables = _variablePropertyListsFromActionParameters(); !variables.isEmpty())
        form.set(KTActionKey::VariablePropertyLists, variables);
    return form;
}

QString KTAction::customActionsDirectory()
{
    return Locations::path(Folder::UserLibrary, "Application Support/Kestrune/Custom Actions");
}

bool KTAction::checkCustomActionsDirectoryOnDisk()
{
    const QString path = customActionsDirectory();
    const QFileInfo item(path);
    // `QDir::rename` does not replace an existing item, so if the ".old" name is taken as well,
    // the answer is false and no folder is made.
    if (item.exists() && !item.isDir() && !QDir().rename(path, path + ".old"))
        return false;
    return Files::createFolder(path);
}

bool KTAction::writeCustomActionToDiskWithProperties(const Dictionary& properties)
{
    const QString uuid = properties[KTActionKey::UUID].toString();
    // The UUID becomes a file name, so it is checked first. One that is not a plain name ends the
    // expression before any folder or file is touched.
    return Files::isPlainName(uuid) && checkCustomActionsDirectoryOnDisk()
        && PropertyList::writeFile(Files::join(customActionsDirectory(), uuid), properties);
}

// Selected types and connection points

QString KTAction::selectedInputType() const
{
    return read(m_inputSide.selectedType);
}

void KTAction::setSelectedInputType(const QString& type)
{
    if (type.isEmpty())
        return;
    if (!_acceptsTypes().contains(type)) {
        throw Exception(InvalidArgumentException,
            formatString("%@ is not one of the KTAccepts UTIs declared for this action.", type));
    }
    // The type is stored before the workflow is told, so that the workflow finds the new choice
    // when it asks.
    selectType(m_inputSide, "selectedInputType", type);
    if (const auto owner = workflow())
        owner->actionDidChangeInputType(sharedFrom(this));
}

QString KTAction::selectedOutputType() const
{
    return read(m_outputSide.selectedType);
}

void KTAction::setSelectedOutputType(const QString& type)
{
    if (type.isEmpty())
        return;
    if (!_providesTypes().contains(type)) {
        throw Exception(InvalidArgumentException,
            formatString("%@ is not one of the KTProvides UTIs declared for this action.", type));
    }
    selectType(m_outputSide, "selectedOutputType", type);
    if (const auto owner = workflow())
        owner->actionDidChangeOutputType(sharedFrom(this));
}

void KTAction::selectType(Side& side, const QString& key, const QString& type)
{
    // A snapshot, so that the points are called without the lock.
    const KTConnectionPointList points = read(side.points);
    // An action may choose its output type while it runs, and its points belong to the main thread, where the editor
    // draws them and the workflow connects them.
    for (const auto& point : points) {
        if (&side == &m_inputSide)
            point->resetToDefault();
        else
            point->resetToDefaultOnMainThread();
    }
    // A choice of type needs a point to apply to, so a side without any gets one here, and with it
    // the side's UUID.
    if (points.isEmpty())
        addConnectionPoint(side, std::make_shared<KTConnectionPoint>(sharedFrom(this), &side == &m_inputSide));

    const auto change = changing(key);
    exchange(side.selectedType, type);
}

void KTAction::storeSelectedTypes(Dictionary definition) const
{
    definition.set(KTActionKey::SelectedInputType, nilIfEmpty(selectedInputType()));
    definition.set(KTActionKey::SelectedOutputType, nilIfEmpty(selectedOutputType()));
}

// Bypasses the setters: no point is reset or made, no change is announced and no workflow is told.
void KTAction::restoreSelectedTypes()
{
    exchange(m_inputSide.selectedType, definition()[KTActionKey::SelectedInputType].toString());
    exchange(m_outputSide.selectedType, definition()[KTActionKey::SelectedOutputType].toString());
}

KTConnectionPointList KTAction::inputConnectionPoints() const
{
    return read(m_inputSide.points);
}

KTConnectionPointList KTAction::outputConnectionPoints() const
{
    return read(m_outputSide.points);
}

void KTAction::addInputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point)
{
    addConnectionPoint(m_inputSide, point);
}

void KTAction::addOutputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point)
{
    addConnectionPoint(m_outputSide, point);
}

void KTAction::addConnectionPoint(Side& side, const std::shared_ptr<KTConnectionPoint>& point)
{
    // The side is recognised by its address, so callers must pass the member itself and not a copy
    // of it.
    const QString& uuidKey = &side == &m_inputSide ? KTActionKey::InputUUID : KTActionKey::OutputUUID;
    // Done before locking, because `definition()` takes the same mutex and would deadlock below.
    // An existing UUID is kept, so adding further points does not change the side's identity.
    if (!definition().containsKey(uuidKey))
        definition().set(uuidKey, createUUID());

    const std::lock_guard lock(m_mutex);
    if (point && !side.points.contains(point))
        side.points.append(point);
}

void KTAction::removeInputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point)
{
    const std::lock_guard lock(m_mutex);
    // The side's UUID stays in the definition even when its last point goes, and a point added
    // later finds it there.
    m_inputSide.points.removeAll(point);
}

void KTAction::removeOutputConnectionPoint(const std::shared_ptr<KTConnectionPoint>& point)
{
    const std::lock_guard lock(m_mutex);
    m_outputSide.points.removeAll(point);
}

void KTAction::willOpen()
{
    // The two lists are joined into a temporary one, so the loop is unaffected if points are added
    // or removed meanwhile.
    for (const auto& point : inputConnectionPoints() + outputConnectionPoints())
        point->generateUTITypes();
}

std::optional<Value> KTAction::performMessage(const QString&, const Value&)
{
    return std::nullopt;
}

} // namespace kestrune
