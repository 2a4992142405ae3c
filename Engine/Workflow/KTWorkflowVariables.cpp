// The variables of a KTWorkflow.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Image.h"
#include "Platform/System/MainThread.h"

#include <QLocale>
#include <QRegularExpression>

namespace kestrune {

namespace {

// The key under which `setVariables` announces its change.
constexpr char VariablesKey[] = "variables";

// Takes the list by value and thins out that copy, so the caller's list stays whole and the order
// is kept.
template <class Test> KTVariableList matching(KTVariableList variables, Test test)
{
    variables.removeIf([&](const auto& variable) { return !test(*variable); });
    return variables;
}

KTVariableList named(const KTVariableList& variables, const QString& name)
{
    return matching(variables, [&](const KTVariable& variable) { return variable.name() == name; });
}

// Null for an empty name and for a name that several variables share. `setValue` and
// `valueForVariableWithName` thus refuse to guess which one is meant.
std::shared_ptr<KTVariable> onlyOneNamed(const KTVariableList& variables, const QString& name)
{
    const KTVariableList matches = named(variables, name);
    return !name.isEmpty() && matches.size() == 1 ? matches.first() : nullptr;
}

bool hasBuiltInIdentifier(const KTVariable& variable)
{
    return KTVariablesRegistry::builtInVariableIdentifiers().contains(variable.identifier());
}

// The pattern is escaped first, so that "*" and "?" are the only signs with a meaning, and then
// these two are turned back. "com.x.*" becomes "com\.x\..*", in which the dots are plain dots. It
// must match the whole identifier, not a part of it.
QRegularExpression wildcardExpression(const QString& pattern)
{
    const QString expression = QRegularExpression::escape(pattern).replace("\\*", ".*").replace("\\?", ".");
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

/// "Date 3" is "Date" and 3, and "3" is "" and 3. A name that does not end in a number is whole, and counts from 1.
std::pair<QString, qint64> splitCounter(const QString& name)
{
    // At most 18 digits, so that the number fits into a `qint64`, whose largest value has 19.
    static const QRegularExpression leadingNumber("^[+-]?[0-9]{1,18}");
    const qsizetype lastBlank = name.lastIndexOf(u' ');
    const qint64 counter = leadingNumber.match(name.mid(lastBlank + 1)).captured().toLongLong();
    // Zero stands both for no number and for a written 0, so "Date 0" is taken whole, and counting
    // gives "Date 0 1".
    if (counter == 0)
        return { name, 1 };
    return { name.left(std::max<qsizetype>(lastBlank, 0)), counter };
}

} // namespace

// Returns a copy made under the lock. Callers can walk it while the list is replaced, and need not
// hold the mutex while they call into variables.
KTWorkflow::Variables KTWorkflow::variables() const
{
    const std::lock_guard lock(m_variablesMutex);
    return m_variables;
}

void KTWorkflow::setVariables(const Variables& variables)
{
    // The order of these declarations matters, since they end in reverse. The mutex is unlocked
    // first, then the old variables in `previous` are released, and `change` ends last. Neither a
    // variable's destructor nor an observer that calls `variables` meets a locked mutex.
    const auto change = changing(VariablesKey);
    Variables previous = variables;
    const std::lock_guard lock(m_variablesMutex);
    m_variables.swap(previous);
}

QStringList KTWorkflow::variableNames() const
{
    QStringList names;
    for (const auto& variable : variables()) {
        if (!variable->name().isEmpty())
            names.append(variable->name());
    }
    return names;
}

// The first of that name, or null. Unlike `onlyOneNamed`, it accepts a name that several variables
// share.
std::shared_ptr<KTVariable> KTWorkflow::variableWithName(const QString& name) const
{
    return named(variables(), name).value(0);
}

std::shared_ptr<KTVariable> KTWorkflow::variableWithUUID(const QString& uuid) const
{
    return matching(variables(), [&](const KTVariable& variable) { return variable.UUID() == uuid; }).value(0);
}

QString KTWorkflow::variableNameForUUID(const QString& uuid) const
{
    const auto variable = variableWithUUID(uuid);
    return variable ? variable->name() : QString();
}

// The identifier is a pattern here, in which "*" stands for any run of characters and "?" for one.
// `addVariable` uses it to look for a built-in variable that is already held.
KTWorkflow::Variables KTWorkflow::variablesMatchingIdentifier(const QString& pattern) const
{
    const QRegularExpression expression = wildcardExpression(pattern);
    return matching(
        variables(), [&](const KTVariable& variable) { return expression.match(variable.identifier()).hasMatch(); });
}

bool KTWorkflow::containsVariable(const std::shared_ptr<KTVariable>& variable) const
{
    return variable && containsVariableWithUUID(variable->UUID());
}

bool KTWorkflow::containsVariableWithUUID(const QString& uuid) const
{
    return variableWithUUID(uuid) != nullptr;
}

// Answers no only for a built-in variable whose identifier is already held, in which case
// `addVariable` returns the held one.
bool KTWorkflow::wouldAddVariable(const std::shared_ptr<KTVariable>& variable) const
{
    return !variable || !hasBuiltInIdentifier(*variable)
        || variablesMatchingIdentifier(variable->identifier()).isEmpty();
}

// Adds a copy and returns it, or returns the one already held, so callers must go on with the
// result and not with their argument. A built-in variable is recognised by its identifier, so
// there is one of each kind, and the others by UUID. Null means that nothing was added for this
// variable.
std::shared_ptr<KTVariable> KTWorkflow::addVariable(const std::shared_ptr<KTVariable>& variable)
{
    if (!variable)
        return nullptr;

    const bool isBuiltIn = hasBuiltInIdentifier(*variable);
    auto held
        = isBuiltIn ? variablesMatchingIdentifier(variable->identifier()).value(0) : variableWithUUID(variable->UUID());
    if (held)
        return held;

    auto copy = variable->copy();
    if (!isBuiltIn && !prepareVariableForAdding(copy))
        return nullptr;

    // Read only after the preparation, which may have added children to the list. An earlier copy
    // would drop them again. If a child was the first variable, this one is no longer the first,
    // and `showVariablesView` is not sent twice.
    const Variables earlier = variables();
    setVariables(earlier + Variables { copy });
    announceAddedVariable(copy, earlier.isEmpty());
    return copy;
}

// Makes the copy fit to be added, with a name that is free and children that belong to this
// workflow. It calls `addVariable` for each child, so nested children are added before their
// parents.
bool KTWorkflow::prepareVariableForAdding(const std::shared_ptr<KTVariable>& variable)
{
    if (variable->isTemplate() || variable->isChild())
        variable->convertTemplateIdentifier();
    if (variableWithName(variable->name()))
        createNewNameForVariable(variable);

    // The loop runs over a copy of the children, so `replaceChild` can change the variable's own
    // list meanwhile. The parent ends up with the children that the workflow holds, not with those
    // it was copied with.
    for (const auto& child : variable->isText() ? variable->children() : Variables()) {
        const auto added = addVariable(child);
        if (!added)
            return false;
        variable->replaceChild(child, added);
    }
    // One of its children may have taken the name.
    return !variableWithName(variable->name());
}

// Called when the list already holds the variable, so whoever is told can look it up. The links to
// children are renewed too, since an older variable may name the new one in its value.
void KTWorkflow::announceAddedVariable(const std::shared_ptr<KTVariable>& variable, bool isFirst)
{
    if (isFirst)
        tellController(&KTWorkflowPresenter::showVariablesView);
    NotificationCenter::post(KTWorkflowDidAddVariableNotification,
        Dictionary { { "variable", variable }, { "workflow", sharedFrom(this) } });
    tellController(&KTWorkflowPresenter::workflowDidAddVariable, variable);
    updateVariableChildren();
    setHasUnsavedChanges(true);
}

std::shared_ptr<KTVariable> KTWorkflow::addVariableWithPropertyList(const Dictionary& propertyList)
{
    return addVariable(KTVariable::fromPropertyList(propertyList));
}

// Counts on from the number in the name until one is free. With "Date" and "Date 3" taken, "Date"
// becomes "Date 1", and "Date 3" tries itself first and becomes "Date 4".
void KTWorkflow::createNewNameForVariable(const std::shared_ptr<KTVariable>& variable) const
{
    const QStringList takenNames = variableNames();
    auto [base, counter] = splitCounter(variable->name());
    // A name that is only a number goes on counting, and gets no blank in front.
    if (!base.isEmpty())
        base += u' ';
    QString candidate;
    do
        candidate = base + QLocale().toString(counter++);
    while (takenNames.contains(candidate));
    variable->setName(candidate);
}

void KTWorkflow::removeVariable(const std::shared_ptr<KTVariable>& variable)
{
    // A copy: the caller's reference may be into the list that setVariables replaces.
    const auto removed = variable; // NOLINT(performance-unnecessary-copy-initialization)
    Variables remaining = variables();
    // Compares pointers, so a copy with the same UUID is not removed. For a variable that is not
    // held nothing is changed or announced.
    if (!remaining.removeOne(removed))
        return;

    setVariables(remaining);
    // The other variables may hold the removed one as a child, and would otherwise keep it after
    // it has left the list.
    for (const auto& other : std::as_const(remaining))
        other->removeChild(removed);
    NotificationCenter::post(KTWorkflowDidRemoveVariableNotification,
        Dictionary { { "variableUUID", removed->UUID() }, { "workflow", sharedFrom(this) } });
    setHasUnsavedChanges(true);
}

// False if the name is empty, unknown or shared, or if the variable cannot be edited. Nil is
// stored as an empty string.
bool KTWorkflow::setValue(const Value& value, const QString& variableName)
{
    const auto variable = onlyOneNamed(variables(), variableName);
    if (!variable || !variable->isEditable())
        return false;
    variable->setValue(value.isNil() ? Value(QString()) : value);
    return true;
}

Value KTWorkflow::valueForVariableWithName(const QString& name) const
{
    const auto variable = onlyOneNamed(variables(), name);
    return variable ? variable->evaluatedValue(true) : Value();
}

void KTWorkflow::variableWasEdited(const std::shared_ptr<KTVariable>& variable)
{
    if (!variable)
        return;
    MainThread::run([this] {
        // The list is the same, but those who show it have to read it again.
        setVariables(variables());
        setHasUnsavedChanges(true);
    });
}

// Links each variable to those whose tokens stand in its value. A token with an unknown UUID is
// passed over. It only adds links: a child whose token has gone is not taken away here.
void KTWorkflow::updateVariableChildren()
{
    for (const auto& variable : variables()) {
        for (const QString& uuid : variableTokensIn(variable->value())) {
            if (const auto child = variableWithUUID(uuid))
                variable->addChild(child);
        }
    }
}

// Unlike `addVariable`, it keeps names and UUIDs as they were saved, since the actions of the
// document refer to them, and it announces no single variables.
void KTWorkflow::loadVariablesFromWorkflowDocument(const Array& propertyLists)
{
    Variables all = variables();
    for (const Value& entry : propertyLists) {
        if (!entry.isDictionary())
            continue;
        const auto variable = KTVariable::fromPropertyList(entry.toDictionary());
        if (const Image icon = KTVariablesRegistry::iconForVariableWithIdentifier(variable->identifier()))
            variable->setIcon(icon);
        all.append(variable);
    }
    // The list is set once, for all of them. The children come after that, because a variable may
    // name one that stands later in the document.
    setVariables(all);
    updateVariableChildren();
}

// Adds the variables that come with a custom action and returns the saved UUIDs with those they
// have now, so that the caller can adapt its own references. An entry without a UUID is left out.
Dictionary KTWorkflow::loadVariablesFromCustomAction(const Array& propertyLists)
{
    Dictionary newUUIDs;
    for (const Value& entry : propertyLists) {
        const auto savedUUID = entry[KTVariablePropertyListUUIDKey].asString();
        if (!savedUUID)
            continue;
        if (const auto added = addVariableWithPropertyList(entry.toDictionary()))
            newUUIDs.set(*savedUUID, added->UUID());
    }

    // A second pass, because a variable may refer to one that was added after it. If saved UUID A
    // was added as B, each token for A in a value becomes one for B.
    for (const auto& [savedUUID, newUUID] : newUUIDs) {
        for (const auto& variable : variables()) {
            variable->setValue(_replaceOccurrencesOfString(
                variable->value(), addVariableForm(savedUUID), addVariableForm(newUUID.toString())));
        }
    }
    updateVariableChildren();
    return newUUIDs;
}

} // namespace kestrune
