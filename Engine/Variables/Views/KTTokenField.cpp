/*
 * Edits a text with variable tokens and keeps two records of it: the binding carries the value
 * and, in an action, the parameter's properties hold the separate pieces. An edit arrives in
 * `textDidChange`, which writes both; a value from outside arrives in `showBoundValue`, which
 * compares it with `m_boundValue` to tell news from repetition. In an action, `attachToAction`
 * supplies the delegate, the stored pieces and the notices by which tokens follow the workflow's
 * variables.
 */
#include "Engine/Variables/Views/KTTokenField.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/Views/KTActionTokenFieldDelegate.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Widgets/Form.h"

#include <QMenu>

namespace kestrune {

REGISTER_FORM_CLASS(KTTokenField)

namespace {

// Stored pieces may also be a plain string, as `updateParameter` writes for an empty field;
// anything but a string passes through unchanged.
Value piecesOf(const Value& value)
{
    return value.isString() ? KTTokenPiecesOfString(value.toString()) : value;
}

/// The pieces without the token, and with the text on its two sides joined.
Array removingToken(const Array& pieces, const QString& token)
{
    Array remaining;
    QString text;
    // For the pieces "a ", the token and " b", the token shrinks to an empty text and the run
    // grows to "a  b", so one text remains instead of two neighbours. Another variable's token
    // ends the run, and `std::exchange` starts the next one empty.
    for (const Value& piece : pieces) {
        const QString rest = piece.description().remove(token);
        if (hasVariableForm(rest)) {
            remaining.append(nilIfEmpty(std::exchange(text, {})));
            remaining.append(rest);
        } else {
            text += rest;
        }
    }
    remaining.append(nilIfEmpty(text));
    return remaining;
}

} // namespace

KTTokenField::KTTokenField(QWidget* parent) : TokenField(parent) { }

std::shared_ptr<KTWorkflow> KTTokenField::workflow() const
{
    const auto action = m_action.lock();
    return action ? action->workflow() : nullptr;
}

QString KTTokenField::observedParameterKey() const
{
    return KTObservedParameterKey(*this, { BindingName::Value });
}

void KTTokenField::setFormatter(const std::shared_ptr<KTTokenFieldFormatter>& formatter)
{
    // The objects are read before the formatter changes and set again afterwards, so that what the
    // field already holds is shown by the new one.
    const Array objects = objectValue();
    setProperty(KTTokenFieldFormatterKey, QVariant::fromValue(formatter));
    setObjectValue(objects);
}

void KTTokenField::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    m_action = action;
    setDelegate(std::make_shared<KTActionTokenFieldDelegate>(action));
    m_notices = KTVariableNotices {
        .workflow = [this] { return workflow(); },
        .didAdd = [this] { refreshTokens(); },
        .didRemove = [this](const QString& uuid) { variableWasRemoved(uuid); },
        .didChange = [this](const KTVariable&) { refreshTokens(); }
    }.observe();

    const QString key = observedParameterKey();
    if (key.isEmpty())
        return;
    // A parameter without an entry gets one from the field's present content. An entry without
    // pieces leaves the field as it is, and one with pieces replaces the content.
    const Value entry = action->parameterProperties()[key];
    if (entry.isNil())
        updateParameter();
    else if (const Value stored = entry[KTParameterPropertyKey::TokenizedValue]; !stored.isNil())
        setObjectValue(piecesOf(stored));
}

void KTTokenField::updateParameter()
{
    const auto action = m_action.lock();
    if (const QString key = observedParameterKey(); action && !key.isEmpty()) {
        const Array pieces = objectValue();
        action->parameterProperties().ensureDictionary(key).set(
            KTParameterPropertyKey::TokenizedValue, pieces.isEmpty() ? Value(QString()) : Value(pieces));
    }
}

void KTTokenField::textDidChange()
{
    const Array pieces = objectValue();
    // A single piece keeps its type, so a number from a formatter reaches the parameter as a
    // number, while several are joined to a text. `m_boundValue` is set before the commit, so that
    // `showBoundValue` recognises the same value if it comes back.
    if (m_action.expired())
        m_boundValue = pieces;
    else
        m_boundValue = pieces.size() == 1 ? pieces[0] : Value(pieces.join());
    updateParameter();
    Binding::commit(*this, BindingName::Value, Value(*m_boundValue));
}

bool KTTokenField::showBoundValue(const QString& name, const Value& value)
{
    if (name != BindingName::Value)
        return false;
    // The exchange records the new value even when the method then returns early. Before anything
    // was shown or written the optional is empty and equals no value, so the first one is always
    // shown.
    const auto action = m_action.lock();
    // The stored pieces count for more than a parameter that has merely been announced again.
    if (std::exchange(m_boundValue, value) == std::optional(value) && action)
        return true;
    TokenField::showBoundValue(name, piecesOf(value));
    // A run goes by the pieces, so they follow a change that was made elsewhere.
    if (action && action->parameterKeyIsBoundToKTTokenField(observedParameterKey()))
        updateParameter();
    return true;
}

void KTTokenField::variableWasRemoved(const QString& uuid)
{
    const QString token = addVariableForm(uuid);
    const bool heldToken = stringValue().contains(token);
    // Also when the token is only in the undo history, from which it must not come back.
    setObjectValue(heldToken ? removingToken(objectValue(), token) : objectValue());
    if (heldToken)
        textDidChange();
}

void KTTokenField::extendContextMenu(QMenu& menu, int position)
{
    if (isReadOnly() || !KTCanMakeNewVariable(m_action.lock().get()))
        return;
    if (!menu.isEmpty())
        menu.addSeparator();
    menu.addAction(KTNewVariableMenuItem().title, this, [this, position] { makeNewVariable(position); });
}

void KTTokenField::makeNewVariable(int position)
{
    const auto owner = workflow();
    const auto variable
        = owner ? owner->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::TextTemplate)) : nullptr;
    if (!variable)
        return;

    QTextCursor place = textCursor();
    if (place.hasSelection()) {
        const QString name = selectedString();
        // The namesake is looked up before the new variable takes the name, or the search could
        // find the new variable itself. The comparison below covers a variable that already had
        // this name when it was added.
        const auto namesake = owner->variableWithName(name);
        variable->setName(name);
        if (namesake && namesake != variable)
            owner->createNewNameForVariable(variable);
        // Tokens in the selection go on giving their values, from within the new variable.
        const Array pieces = selectedObjects();
        variable->setValue(pieces.size() == 1 ? Value(pieces.join()) : Value(pieces));
        owner->updateVariableChildren();
        owner->variableWasEdited(variable);
    } else {
        // `characterCount` includes the final paragraph separator: "abc" counts 4 and has the
        // positions 0 to 3. The clamp matters because the text may have become shorter since the
        // menu recorded the position.
        place.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    }
    replaceWithObjects(place, Array { variable->UUIDWithVariableForm() });
    KTEditVariable(*owner, variable, *this);
}

void KTTokenField::showEvent(QShowEvent* event)
{
    // The view may have been built before its action was in a workflow.
    refreshTokens();
    TokenField::showEvent(event);
}

void KTTokenField::dropEvent(QDropEvent* event)
{
    TokenField::dropEvent(event);
    if (const auto action = m_action.lock())
        NotificationCenter::post(KTWorkflowViewDraggingEndedNotification, action->UUID());
}

} // namespace kestrune
