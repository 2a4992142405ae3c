/*
 * Implements a named, typed value that can have other variables as children. A text variable
 * refers to a child by a token made from the child's UUID, so the list of children and the value
 * have to change together, which `replaceChild` and `removeChild` take care of. The identifier
 * selects a table entry, and that entry decides the kind and thus what is allowed, such as having
 * children. The fields share one mutex: getters copy under it, and most setters go through
 * `write`. Changes of name or value also post a notification, after the new state is in place.
 */
#include "Engine/Variables/KTVariable.h"

#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Image.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QSet>

namespace kestrune {

namespace {

using Entry = KTVariableTableEntry;
using Kind = Entry::Kind;
using Form = Entry::Form;

// Only a missing name gets the localized default. An empty one is kept as it is.
QString nameOrDefault(const std::optional<QString>& name)
{
    return name ? *name : _KTKestruneFrameworkString("Variables", "New Variable");
}

/// So that whoever handed over a container cannot change the variable through it.
Value ownCopy(const Value& value)
{
    if (value.isArray())
        return value.toArray().copy();
    return value.isDictionary() ? value.toDictionary().copy() : value;
}

} // namespace

// The copy is made before the lock is released, so the caller gets a whole value and never a
// reference into the guarded state.
template <class T> T KTVariable::read(const T& member) const
{
    const std::lock_guard lock(m_mutex);
    return member;
}

template <class T> void KTVariable::write(const QString& key, T& member, T newValue)
{
    // Declared before the lock, so it is destroyed after it: whatever it does at its start and at
    // its end runs with the mutex free. The order of these two lines matters.
    const auto change = changing(key);
    const std::lock_guard lock(m_mutex);
    // The swap leaves the old value in the parameter, which is destroyed after the lock is
    // released, so its destructor does not run under the mutex.
    std::swap(member, newValue);
}

KTVariable::KTVariable() : KTVariable(KTVariableIdentifier::None) { }

KTVariable::KTVariable(const QString& identifier)
    : KTVariable(nameOrDefault(Entry::find(identifier).name()), identifier, {})
{
}

// The type comes from the table entry of the identifier. A nil value is stored as an empty text
// and an empty identifier as `None`. Each construction makes a new UUID.
KTVariable::KTVariable(const QString& name, const QString& identifier, const Value& value)
    : m_name(name)
    , m_type(Entry::find(identifier).type())
    , m_identifier(identifier.isEmpty() ? KTVariableIdentifier::None : identifier)
    , m_uuid(createUUID())
    , m_value(value.isNil() ? QString() : ownCopy(value))
{
}

// The copy has its own UUID, so tokens that refer to the original do not refer to it. With
// `newChildren` the children are copied as well, and the tokens in the copied value then name the
// new ones.
std::shared_ptr<KTVariable> KTVariable::copy(bool newChildren) const
{
    auto copy = std::make_shared<KTVariable>(name(), identifier(), value());
    // The constructor derived the type from the identifier, but `setType` may have changed it on
    // the original.
    copy->m_type = type();
    copy->m_icon = read(m_icon);
    for (const auto& child : children()) {
        // The old child has to be added first, because `replaceChild` does nothing unless the
        // child it replaces is there.
        if (copy->addChild(child) && newChildren)
            copy->replaceChild(child, child->copy());
    }
    return copy;
}

// Properties

QString KTVariable::name() const
{
    return read(m_name);
}

void KTVariable::setName(const std::optional<QString>& name)
{
    const QString newName = nameOrDefault(name);
    // An unchanged name ends here, without a write or a notification.
    if (newName == this->name())
        return;
    write("name", m_name, newName);
    announceChange();
}

QString KTVariable::type() const
{
    return read(m_type);
}

void KTVariable::setType(const QString& type)
{
    // An empty type stands for plain text. No notification is posted for the type or for the
    // identifier.
    write("type", m_type, type.isEmpty() ? TypeId::CocoaString : type);
}

QString KTVariable::identifier() const
{
    return read(m_identifier);
}

void KTVariable::setIdentifier(const QString& identifier)
{
    write("identifier", m_identifier, identifier.isEmpty() ? KTVariableIdentifier::None : identifier);
}

QString KTVariable::UUID() const
{
    return read(m_uuid);
}

void KTVariable::setUUID(const QString& uuid)
{
    // An empty UUID is ignored, so the variable keeps one that tokens can name. Tokens already
    // made from the old UUID are not rewritten here.
    if (!uuid.isEmpty())
        write("UUID", m_uuid, uuid);
}

Value KTVariable::value() const
{
    return read(m_value);
}

void KTVariable::setValue(const Value& value)
{
    // Nil is turned into an empty text before the comparison, so setting nil on an already empty
    // text counts as no change.
    const Value newValue = value.isNil() ? QString() : value;
    if (newValue.isIdenticalTo(this->value()))
        return;
    write("value", m_value, ownCopy(newValue));
    announceChange();
}

void KTVariable::setPathValue(const QString& path)
{
    // Does nothing for variables of another kind.
    if (isPath())
        setValue(path);
}

Value KTVariable::storedEvaluatedValue() const
{
    return read(m_storedEvaluatedValue);
}

void KTVariable::setStoredEvaluatedValue(const Value& value)
{
    write("storedEvaluatedValue", m_storedEvaluatedValue, ownCopy(value));
}

std::optional<Dictionary> KTVariable::providesDictionary() const
{
    // A dictionary set on another kind of variable is kept but not shown, and appears if the
    // identifier later becomes one of storage.
    return isStorage() ? read(m_providesDictionary) : std::nullopt;
}

void KTVariable::setProvidesDictionary(const std::optional<Dictionary>& dictionary)
{
    // Nothing leaves the present dictionary as it is. A given one is copied in depth, so later
    // changes to nested containers do not reach this variable.
    if (dictionary)
        write("providesDictionary", m_providesDictionary, std::optional(dictionary->deepCopy()));
}

bool KTVariable::isCached() const
{
    return read(m_isCached);
}

void KTVariable::setCached(bool isCached)
{
    write("isCached", m_isCached, isCached);
}

Image KTVariable::icon() const
{
    // The icon is held as a value that may be nil, which reads as an empty image.
    return read(m_icon).as<Image>().value_or(Image());
}

void KTVariable::setIcon(const Image& icon)
{
    write("icon", m_icon, icon ? Value(icon) : Value());
}

QString KTVariable::UUIDWithVariableForm() const
{
    return addVariableForm(UUID());
}

QString KTVariable::nameWithVariableForm() const
{
    return addVariableForm(name());
}

void KTVariable::announceChange()
{
    // The lock fails while the constructor runs and for an object that no `shared_ptr` owns, and
    // then nothing is posted.
    if (const auto self = weak_from_this().lock())
        NotificationCenter::post(KTVariableChangedNotification, self);
}

// Kinds

const KTVariableTableEntry& KTVariable::tableEntry() const
{
    // Looked up on each call, so a new identifier changes the answers of all the kind tests below
    // at once.
    return Entry::find(identifier());
}

// clang-format off
bool KTVariable::isText() const { return tableEntry().kind == Kind::Text; }
bool KTVariable::isPath() const { return tableEntry().kind == Kind::Path; }
bool KTVariable::isVantrelScript() const { return tableEntry().kind == Kind::VantrelScript; }
bool KTVariable::isShellScript() const { return tableEntry().kind == Kind::ShellScript; }
bool KTVariable::isCurrentDate() const { return tableEntry().kind == Kind::CurrentDate; }
bool KTVariable::isCurrentTime() const { return tableEntry().kind == Kind::CurrentTime; }
bool KTVariable::isStorage() const { return tableEntry().kind == Kind::Storage; }
bool KTVariable::isEditable() const { return tableEntry().isEditable(); }
bool KTVariable::isTemplate() const { return tableEntry().form == Form::Template; }
bool KTVariable::isChild() const { return tableEntry().form == Form::Child; }
bool KTVariable::isBuiltIn() const { return tableEntry().form == Form::BuiltIn; }
// clang-format on

void KTVariable::convertTemplateIdentifier()
{
    const Entry& entry = tableEntry();
    // Plain and built-in variables are left as they are.
    if (entry.form != Form::Template && entry.form != Form::Child)
        return;
    if (const Value defaultValue = entry.defaultValue(); !defaultValue.isNil())
        setValue(defaultValue);
    // Finds the entry of the same kind in its plain form, so a text template becomes an ordinary
    // text variable.
    const Entry& plain = Entry::find(entry.kind, Form::Plain);
    setIdentifier(plain.identifier);
    // `setIdentifier` does not touch the type, so it has to be set as well.
    setType(plain.type());
}

// Children

KTVariableList KTVariable::children() const
{
    return read(m_children);
}

void KTVariable::setChildren(const KTVariableList& children)
{
    KTVariableList distinct;
    for (const auto& child : children) {
        // Drops null pointers and repeats, and keeps the first of each in its order. The checks of
        // `canAddChild` are not made here.
        if (child && !distinct.contains(child))
            distinct.append(child);
    }
    write("children", m_children, distinct);
}

QStringList KTVariable::childrenUUIDs() const
{
    return read(m_childrenUUIDs);
}

void KTVariable::setChildrenUUIDs(const QStringList& uuids)
{
    write("childrenUUIDs", m_childrenUUIDs, uuids);
}

bool KTVariable::hasChildren() const
{
    return !children().isEmpty();
}

bool KTVariable::canAddChild(const std::shared_ptr<KTVariable>& child) const
{
    // Compares UUIDs and not addresses, so a second object with this variable's UUID is refused
    // too.
    if (!isText() || !child || child->UUID() == UUID())
        return false;
    // Keeps the children free of cycles: if A already has B below it, B cannot take A as a child.
    return std::ranges::none_of(child->dependentVariables(), [this](const auto& other) { return other.get() == this; });
}

bool KTVariable::addChild(const std::shared_ptr<KTVariable>& child)
{
    // Made before locking, since the check reads this variable through getters that lock the same
    // mutex.
    if (!canAddChild(child))
        return false;
    const std::lock_guard lock(m_mutex);
    // A child that is already there is not added twice, yet the result is still true.
    if (!m_children.contains(child))
        m_children.append(child);
    return true;
}

void KTVariable::addChildren(const KTVariableList& children)
{
    for (const auto& child : children)
        addChild(child);
}

void KTVariable::replaceChild(const std::shared_ptr<KTVariable>& oldChild, const std::shared_ptr<KTVariable>& newChild)
{
    // The new child is added before anything else changes, so if it is refused, the old child and
    // the value stay untouched.
    if (!children().contains(oldChild) || children().contains(newChild) || !addChild(newChild))
        return;
    // Must come before the removal, because `removeChild` deletes the tokens of the old child that
    // are still in the value.
    setValue(_replaceOccurrencesOfString(value(), oldChild->UUIDWithVariableForm(), newChild->UUIDWithVariableForm()));
    removeChild(oldChild);
}

void KTVariable::removeChild(const std::shared_ptr<KTVariable>& child)
{
    if (!isText())
        return;
    // The lock lasts for this statement alone, so the getters and `setValue` below can take the
    // mutex again.
    if (const std::lock_guard lock(m_mutex); !m_children.removeOne(child))
        return;

    const QString token = child->UUIDWithVariableForm();
    const Value text = value();
    if (text.isString()) {
        // Removes each occurrence of the token and leaves the text around it.
        setValue(text.toString().remove(token));
    } else if (text.toArray().contains(token)) {
        // Edits a copy, since changing a shared array in place could alter the stored value, and
        // `setValue` would then see no difference and post nothing. Pieces equal to the token go,
        // the others stay.
        Array pieces = text.toArray().copy();
        pieces.removeAll(token);
        setValue(pieces);
    }
}

// Collects the children at all depths, level by level and each once, even if several parents share
// it. The variable itself appears only if the children form a cycle, which is what `canAddChild`
// looks for.
KTVariableList KTVariable::dependentVariables() const
{
    KTVariableList found;
    QSet<const KTVariable*> seen;
    const auto addChildrenOf = [&](const KTVariable& parent) {
        // The children of a variable that is not a text are passed over.
        for (const auto& child : parent.isText() ? parent.children() : KTVariableList()) {
            if (!seen.contains(child.get())) {
                seen.insert(child.get());
                found.append(child);
            }
        }
    };
    // With children B and C, and D below B, the list starts as B, C and grows to B, C, D. The set
    // of seen variables ends the walk even if there is a cycle.
    addChildrenOf(*this);
    // By index: the list grows as it is walked. NOLINTNEXTLINE(modernize-loop-convert)
    for (qsizetype index = 0; index < found.size(); ++index)
        addChildrenOf(*found.at(index));
    return found;
}

} // namespace kestrune
