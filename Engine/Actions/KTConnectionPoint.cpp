/*
 * Models one end of an action, its input or its output, and works out the type that passes there.
 * The connectors and the observing workflow are held weakly, so a point keeps none of them alive
 * and must expect them to be gone. The type state sits behind a mutex and is read as a whole copy.
 * Most changes are bracketed by a change object and then told to the workflow on the main thread.
 * Giving the point another action resets it, after which its type is derived from the new action.
 */
#include "Engine/Actions/KTConnectionPoint.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/PropertyTable.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

std::shared_ptr<KTConnectionPoint> KTConnectionPoint::inputConnectionPointWithAction(
    const std::shared_ptr<KTAction>& action)
{
    return action ? std::make_shared<KTConnectionPoint>(action, true) : nullptr;
}

std::shared_ptr<KTConnectionPoint> KTConnectionPoint::outputConnectionPointWithAction(
    const std::shared_ptr<KTAction>& action)
{
    return action ? std::make_shared<KTConnectionPoint>(action, false) : nullptr;
}

KTConnectionPoint::KTConnectionPoint(const std::shared_ptr<KTAction>& action, bool isInputPoint)
    : m_isInputPoint(isInputPoint)
    , m_action(action)
{
}

std::shared_ptr<KTConnectionPoint> KTConnectionPoint::copy() const
{
    // The fields are assigned directly, so no change is announced. The observing workflow is not
    // carried over, and the copy reports to nobody until it is given one.
    auto copy = std::make_shared<KTConnectionPoint>(action(), m_isInputPoint);
    copy->m_connector = m_connector;
    copy->m_runtimeConnector = m_runtimeConnector;
    copy->m_predicate = m_predicate;
    copy->m_typeState = typeState();
    return copy;
}

QString KTConnectionPoint::UUID() const
{
    // The UUID is the action's, so the input and output points of one action answer the same.
    const auto owner = action();
    return owner ? owner->UUID() : QString();
}

void KTConnectionPoint::setAction(const std::shared_ptr<KTAction>& newAction)
{
    if (newAction == action())
        return;
    {
        // The block ends this change before `resetToDefault` begins to announce its own.
        const auto change = changing("action");
        m_action = newAction;
    }
    resetToDefault();
}

std::shared_ptr<KTActionConnector> KTConnectionPoint::runtimeConnector() const
{
    const auto own = m_runtimeConnector.lock();
    // Without a live run-time connector, the ordinary one stands in.
    return own ? own : connector();
}

void KTConnectionPoint::setConnector(const std::shared_ptr<KTActionConnector>& connector)
{
    if (connector == m_connector.lock())
        return;
    {
        const auto change = changing("connector");
        m_connector = connector;
    }
    tellObservingWorkflow();
}

void KTConnectionPoint::setRuntimeConnector(const std::shared_ptr<KTActionConnector>& connector)
{
    // Compared with the point's own field, not with `runtimeConnector()`. Its fallback would make
    // setting the ordinary connector as the run-time one look like no change.
    if (connector == m_runtimeConnector.lock())
        return;
    {
        const auto change = changing("runtimeConnector");
        m_runtimeConnector = connector;
    }
    tellObservingWorkflow();
}

KTConnectionPoint::TypeState KTConnectionPoint::typeState() const
{
    const std::lock_guard lock(m_mutex);
    return m_typeState;
}

QString KTConnectionPoint::UTIType() const
{
    const QString type = typeState().type;
    // With no type set, the first entry of the type dictionary's list is answered, or an empty
    // string if the list is empty.
    return type.isEmpty() ? Value(typeDictionary())[KTTypeKey::Types].toStringList().value(0) : type;
}

void KTConnectionPoint::setUTIType(const QString& type)
{
    if (type == typeState().type)
        return;
    {
        // Declared before the lock and so destroyed after it: whatever the end of the change sets
        // off runs with the mutex free, and can read the type state.
        const auto change = changing("UTIType");
        const std::lock_guard lock(m_mutex);
        m_typeState.type = type;
        // The name belonged to the previous type. Clearing it makes `typeDisplayName` look one up
        // for the new type.
        m_typeState.displayName.reset();
    }
    tellObservingWorkflow();
}

QString KTConnectionPoint::typeDisplayName() const
{
    if (const auto owner = action(); m_isInputPoint && owner && owner->ignoresInput())
        return KTLocalized("Input Ignored");
    const TypeState state = typeState();
    QString name = state.displayName.value_or(QString());
    // The registry is asked only if no name was set. A name set to an empty string skips the
    // lookup, and the raw type is shown.
    if (!state.displayName && !state.type.isEmpty())
        name = KTApplicationRegistry::sharedApplicationRegistry().nameForDefinedType(state.type);
    return name.isEmpty() ? state.type : name;
}

void KTConnectionPoint::setTypeDisplayName(const QString& name)
{
    const auto change = changing("typeDisplayName");
    const std::lock_guard lock(m_mutex);
    m_typeState.displayName = name;
}

std::optional<Dictionary> KTConnectionPoint::typeDictionary() const
{
    const auto owner = action();
    std::optional<Dictionary> dictionary = runtimeTypeDictionary();
    if (!owner)
        return dictionary;
    // A run-time dictionary takes precedence over what the action declares for this side.
    if (!dictionary)
        dictionary = m_isInputPoint ? owner->acceptsDictionary() : owner->providesDictionary();
    if (owner->_isPassThroughAction()) {
        // Changing a copy keeps the "any type" entry out of the dictionary that the action or the
        // type state holds. The other entries are kept.
        dictionary = dictionary.value_or(Dictionary()).copy();
        dictionary->set(KTTypeKey::Types, Array { KTAnyType });
    }
    return dictionary;
}

std::optional<Dictionary> KTConnectionPoint::runtimeTypeDictionary() const
{
    return typeState().runtimeDictionary;
}

void KTConnectionPoint::setRuntimeTypeDictionary(const std::optional<Dictionary>& dictionary)
{
    const auto change = changing("runtimeTypeDictionary");
    const std::lock_guard lock(m_mutex);
    m_typeState.runtimeDictionary = dictionary;
}

void KTConnectionPoint::generateUTITypes()
{
    if (const auto owner = action()) {
        const QStringList types = m_isInputPoint ? owner->_acceptsTypes() : owner->_providesTypes();
        // The any type wins wherever it stands in the list; otherwise the first entry is used. An
        // empty list gives an empty type.
        setUTIType(types.contains(KTAnyType) ? KTAnyType : types.value(0));
    }
}

void KTConnectionPoint::resetToDefault()
{
    m_predicate = {};
    setConnector(nullptr);
    setRuntimeConnector(nullptr);
    {
        // Both changes are opened before the lock, because the single assignment below clears the
        // type, its name and the run-time dictionary together.
        const auto typeChange = changing("UTIType");
        const auto dictionaryChange = changing("runtimeTypeDictionary");
        const std::lock_guard lock(m_mutex);
        m_typeState = {};
    }
    tellObservingWorkflow();
    // Comes last, because it derives the type anew from the action. `setUTIType` does nothing when
    // the type stays empty, so the workflow is told of the reset separately above.
    generateUTITypes();
}

void KTConnectionPoint::resetToDefaultOnMainThread()
{
    MainThread::run([this] { resetToDefault(); });
}

std::shared_ptr<KTWorkflow> KTConnectionPoint::observingWorkflow() const
{
    const std::lock_guard lock(m_mutex);
    return m_observingWorkflow.lock();
}

void KTConnectionPoint::setObservingWorkflow(std::weak_ptr<KTWorkflow> workflow)
{
    const std::lock_guard lock(m_mutex);
    m_observingWorkflow = std::move(workflow);
}

// A change on another thread is told on the main thread, unless the workflow has stopped listening by then.
void KTConnectionPoint::tellObservingWorkflow()
{
    const auto workflow = observingWorkflow();
    if (workflow && MainThread::isCurrent()) {
        workflow->connectionPointDidChange(*this);
    } else if (workflow) {
        // Only a weak reference is posted, so a point that dies first is simply skipped. The
        // posted call enters this method again on the main thread and reads the observing workflow
        // afresh.
        MainThread::post([weakSelf = weakFrom(this)] {
            if (const auto self = weakSelf.lock())
                self->tellObservingWorkflow();
        });
    }
}

QString KTConnectionPoint::description() const
{
    return formatString("Action:%@\n UTI:%@\n displayType:%@\n runTimeTypeDictionary:%@\n isInputConnector:%ld",
        action(), UTIType(), typeDisplayName(), runtimeTypeDictionary(), m_isInputPoint);
}

Value KTConnectionPoint::valueForKey(const QString& key) const
{
    static const PropertyTable<KTConnectionPoint> properties {
        { "action", propertyGetter<&KTConnectionPoint::action> },
        { "connector", propertyGetter<&KTConnectionPoint::connector> },
        { "runtimeConnector", propertyGetter<&KTConnectionPoint::runtimeConnector> },
        { "UTIType", propertyGetter<&KTConnectionPoint::UTIType> },
        { "typeDisplayName", propertyGetter<&KTConnectionPoint::typeDisplayName> },
        { "runtimeTypeDictionary", propertyGetter<&KTConnectionPoint::runtimeTypeDictionary> },
    };
    const auto getter = properties.value(key);
    // A key that is not in the table gives nil.
    return getter ? getter(*this) : Value();
}

QList<KeyPath> KTConnectionPoint::keyPathsAffecting(const QString& key) const
{
    // The display name can be derived from the type, so a change of `UTIType` counts as a change
    // of the name too.
    return key == "typeDisplayName" ? QList<KeyPath> { "UTIType" } : QList<KeyPath>();
}

} // namespace kestrune
