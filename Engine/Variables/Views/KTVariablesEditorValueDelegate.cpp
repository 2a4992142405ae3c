/*
 * Translates between the strings a value field holds and the variables they stand for. The field
 * stores a variable as text in variable form, and variableOf turns that text back into an object
 * each time a name, a look or a pasteboard entry is wanted, so no answer is cached. Pasting runs
 * the other way: a variable is first settled in the workflow, then among the copy's children, and
 * ends as its text.
 */
#include "Engine/Variables/Views/KTVariablesEditorValueDelegate.h"

#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/Pasteboard.h"

#include <QMimeData>

namespace kestrune {

std::shared_ptr<KTVariable> KTVariablesEditorValueDelegate::variableOf(const Value& token) const
{
    // A value that is not a string becomes an empty string here.
    const QString text = token.isString() ? token.toString() : QString();
    if (!m_controller || !hasVariableForm(text))
        return nullptr;
    const QString uuid = removeVariableForm(text);
    if (const auto owner = m_controller->workflow()) {
        if (auto variable = owner->variableWithUUID(uuid))
            return variable;
    }
    // Reached when the workflow is gone or does not know the identifier.
    if (auto variable = KTVariablesRegistry::sharedVariablesRegistry().variableWithUUID(uuid))
        return variable;
    // The copy's direct children come last, so a child that neither place above knows still
    // resolves.
    if (const auto& copy = m_controller->tempVariable()) {
        for (const auto& child : copy->children()) {
            if (child->UUID() == uuid)
                return child;
        }
    }
    return nullptr;
}

bool KTVariablesEditorValueDelegate::isToken(const TokenField&, const Value& object)
{
    return variableOf(object) != nullptr;
}

QString KTVariablesEditorValueDelegate::displayString(const TokenField& field, const Value& object)
{
    const auto variable = variableOf(object);
    return variable ? variable->name() : TokenFieldDelegate::displayString(field, object);
}

TokenLook KTVariablesEditorValueDelegate::look(const TokenField& field, const Value& object)
{
    const auto variable = variableOf(object);
    return variable ? KTTokenLookForVariable(*variable) : TokenFieldDelegate::look(field, object);
}

Array KTVariablesEditorValueDelegate::shouldAddObjects(TokenField&, const Array& objects)
{
    // Strings pass through unchanged, so typed text and tokens can arrive mixed and keep their
    // order.
    Array added;
    for (const Value& object : objects) {
        const auto variable = object.as<KTVariable>();
        added.append(variable ? Value(variable->UUIDWithVariableForm()) : object);
    }
    return added;
}

bool KTVariablesEditorValueDelegate::writeRepresentedObjects(
    const TokenField&, const Array& objects, QMimeData& pasteboard)
{
    // Two forms are built side by side: "Hi " followed by a token whose variable evaluates to
    // "Bob" gives the text "Hi Bob" and the elements "Hi " and the variable.
    QString text;
    Array elements;
    for (const Value& object : objects) {
        if (!object.isString())
            continue;
        const auto variable = variableOf(object);
        text += variable ? variable->evaluatedStringValue(false) : object.toString();
        elements.append(variable ? Value(variable) : object);
    }
    if (elements.isEmpty())
        return false;
    Pasteboard::setString(pasteboard, PasteboardType::String, text);
    return KTPasteboardVariables::write(pasteboard, elements);
}

QStringList KTVariablesEditorValueDelegate::readableTypes(const TokenField&)
{
    return { KTVariablesPboardType };
}

std::optional<Array> KTVariablesEditorValueDelegate::readFromPasteboard(TokenField&, const QMimeData& pasteboard)
{
    const std::shared_ptr<KTVariable> edited = m_controller ? m_controller->variable() : nullptr;
    const std::shared_ptr<KTVariable> copy = m_controller ? m_controller->tempVariable() : nullptr;
    if (!edited || !copy)
        return Array();
    // Foreign text arrives as one plain string; without text the answer is nullopt, unlike the
    // empty array given when there is no edit.
    if (!Pasteboard::offers(pasteboard, KTVariablesPboardType))
        return pasteboard.hasText() ? std::optional(Array { pasteboard.text() }) : std::nullopt;

    const auto owner = m_controller->workflow();
    Array objects;
    for (const Value& element : KTPasteboardVariables::readElements(pasteboard)) {
        if (element.isString()) {
            objects.append(element);
            continue;
        }
        auto variable = element.as<KTVariable>();
        if (!variable)
            continue;
        // A known variable is swapped for the workflow's own instance, because the child check
        // below compares pointers, not identifiers.
        if (owner)
            variable = owner->containsVariable(variable) ? owner->variableWithUUID(variable->UUID())
                                                         : owner->addVariable(variable);
        if (!variable)
            continue;
        const KTVariableList children = copy->children();
        const bool isChild = std::ranges::any_of(children, [&](const auto& child) { return child == variable; });
        // The edited variable is asked for permission, but the child goes to the copy.
        if (!isChild && !(edited->canAddChild(variable) && copy->addChild(variable)))
            continue;
        objects.append(variable->UUIDWithVariableForm());
    }
    return objects;
}

} // namespace kestrune
