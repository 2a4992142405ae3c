/*
 * Maps between the strings in an action's token fields and the variables of its workflow. Typed or
 * pasted strings pass through shouldAddObjects(), which rewrites a known name or UUID to the
 * variable form; the display, look and menu methods later resolve that form through variableOf().
 * Nothing is cached, so a renamed variable shows its new name at the next query, and once the
 * action is gone no string counts as a token. A field that carries a formatter works differently:
 * it is meant for a single value, which the formatter converts to and from text.
 */
#include "Engine/Variables/Views/KTActionTokenFieldDelegate.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Workflow/KTWorkflow.h"

#include <QCursor>

namespace kestrune {

namespace {

// The formatter travels as a dynamic property of the field. Without that property the result is
// null, which the methods below take to mean a field of free text.
std::shared_ptr<KTTokenFieldFormatter> formatterOf(const TokenField& field)
{
    return field.property(KTTokenFieldFormatterKey).value<std::shared_ptr<KTTokenFieldFormatter>>();
}

/// The objects that stand for a typed or pasted text.
Array objectsForText(const KTWorkflow& workflow, QString text)
{
    Array objects;
    // Indentation before a token is split off, so three spaces and a token give two objects, the
    // spaces and the token. After an indent a bare UUID is recognised but a bare name is not: such
    // text comes back whole, as typed.
    if (text.startsWith(u' ') && !text.trimmed().isEmpty()) {
        const qsizetype indent
            = std::ranges::find_if_not(text, [](QChar each) { return each.isSpace(); }) - text.begin();
        const QString rest = text.mid(indent);
        if (!hasVariableForm(rest) && !workflow.containsVariableWithUUID(rest))
            return Array { text };
        objects.append(text.left(indent));
        text = rest;
    }

    // The UUID is tried before the name, so a variable that happens to be named like another one's
    // UUID cannot take its place.
    const QString reference = hasVariableForm(text) ? removeVariableForm(text) : text;
    auto variable = workflow.variableWithUUID(reference);
    if (!variable)
        variable = workflow.variableWithName(reference);
    // Text that only looks like a token, as "$(date)" for a shell, is kept as it was typed.
    objects.append(variable ? variable->UUIDWithVariableForm() : text);
    return objects;
}

} // namespace

std::shared_ptr<KTWorkflow> KTActionTokenFieldDelegate::workflow() const
{
    const auto action = m_action.lock();
    return action ? action->workflow() : nullptr;
}

// Matches by UUID alone. A name in variable form therefore becomes a token only after
// objectsForText() has replaced it with the UUID.
std::shared_ptr<KTVariable> KTActionTokenFieldDelegate::variableOf(const Value& token) const
{
    const auto owner = workflow();
    const QString text = token.toString();
    return owner && hasVariableForm(text) ? owner->variableWithUUID(removeVariableForm(text)) : nullptr;
}

bool KTActionTokenFieldDelegate::isToken(const TokenField&, const Value& object)
{
    return variableOf(object) != nullptr;
}

QString KTActionTokenFieldDelegate::displayString(const TokenField& field, const Value& object)
{
    if (const auto variable = variableOf(object))
        return variable->name();
    // A variable form that resolves to nothing is kept away from the formatter, which is asked
    // only about ordinary values, and appears as its raw description.
    const auto formatter = formatterOf(field);
    return formatter && !hasVariableForm(object.toString()) ? formatter->stringForObjectValue(object)
                                                            : object.description();
}

// A variable that cannot be edited still gets a menu as long as it has a value.
bool KTActionTokenFieldDelegate::hasMenu(const TokenField&, const Value& object)
{
    const auto variable = variableOf(object);
    return variable && (variable->isEditable() || !variable->evaluatedValue(false).isNil());
}

TokenLook KTActionTokenFieldDelegate::look(const TokenField& field, const Value& object)
{
    const auto variable = variableOf(object);
    return variable ? KTTokenLookForVariable(*variable) : TokenFieldDelegate::look(field, object);
}

// With a formatter, text that it rejects falls back to the formatter's value for empty text, and
// to an empty string if it has none. Nil is returned only without a formatter or for a variable
// form; readFromPasteboard() relies on that to tell that there is nothing to insert.
Value KTActionTokenFieldDelegate::representedObjectForEditingString(const TokenField& field, const QString& text)
{
    const auto formatter = formatterOf(field);
    if (!formatter || hasVariableForm(text))
        return {};
    for (const QString& each : { text, QString() }) {
        if (Value object = formatter->objectValueForString(each); !object.isNil())
            return object;
    }
    return QString();
}

std::optional<QString> KTActionTokenFieldDelegate::editingString(TokenField& field, const Value& object)
{
    if (hasVariableForm(object.toString())) {
        // variableOf() finds a variable only by way of the workflow, so workflow() is dereferenced
        // here without another check.
        if (const auto variable = variableOf(object); variable && variable->isEditable())
            KTEditVariable(*workflow(), variable, field, QCursor::pos());
        return std::nullopt;
    }
    const auto formatter = formatterOf(field);
    return formatter ? std::optional(formatter->editingStringForObjectValue(object)) : std::nullopt;
}

void KTActionTokenFieldDelegate::fillMenu(TokenField& field, QMenu& menu, const Value& object, int position)
{
    // The token's own place, which is also right for a menu that was opened from the keyboard.
    const QPoint click = field.viewport()->mapToGlobal(field.tokenRect(position).center().toPoint());
    if (const auto variable = variableOf(object))
        KTFillVariableMenu(menu, workflow(), variable, field, click);
}

// A single character would match too many names, so completion begins with the second.
QStringList KTActionTokenFieldDelegate::completions(const TokenField&, const QString& substring)
{
    return substring.size() < 2 ? QStringList() : _variablesCompletingSubstring(substring);
}

// The variable form is compared first, so a prefix typed in that form completes to a token and a
// bare prefix to the plain name. Matching is case-sensitive, while the sorting is not.
QStringList KTActionTokenFieldDelegate::_variablesCompletingSubstring(const QString& substring) const
{
    const auto owner = workflow();
    QStringList found;
    for (const QString& name : owner ? owner->variableNames() : QStringList()) {
        if (const QString token = addVariableForm(name); token.startsWith(substring))
            found.append(token);
        else if (name.startsWith(substring))
            found.append(name);
    }
    found.sort(Qt::CaseInsensitive);
    return found;
}

// A field with a formatter refuses the whole batch if it has several objects or if the field
// already holds more than one. Otherwise one string may become two objects, and values that are
// not strings pass unchanged.
Array KTActionTokenFieldDelegate::shouldAddObjects(TokenField& field, const Array& objects)
{
    if (formatterOf(field) && (objects.size() > 1 || field.objectValue().size() > 1))
        return {};
    const auto owner = workflow();
    Array accepted;
    for (const Value& object : objects)
        accepted.appendAll(owner && object.isString() ? objectsForText(*owner, object.toString()) : Array { object });
    return accepted;
}

bool KTActionTokenFieldDelegate::isValidObject(const TokenField& field, const Array& objects)
{
    if (!formatterOf(field) || objects.isEmpty())
        return true;
    // A plain string here is text that the formatter has not turned into a value, so it is not
    // valid; a variable form is, since its value comes later.
    return objects.size() == 1 && (!objects[0].isString() || hasVariableForm(objects[0].toString()));
}

bool KTActionTokenFieldDelegate::writeRepresentedObjects(const TokenField&, const Array& objects, QMimeData& pasteboard)
{
    // Two versions are built side by side. For "Hello " followed by a token whose value is
    // "World", the text is "Hello World", while the elements are the string and the variable
    // itself.
    QString text;
    Array elements;
    for (const QString& piece : objects.toStringList()) {
        const auto variable = variableOf(piece);
        text += variable ? variable->evaluatedStringValue(true) : piece;
        elements.append(variable ? Value(variable) : Value(piece));
    }
    // A formatter's value is copied as it is shown.
    if (elements.isEmpty())
        return false;
    Pasteboard::setString(pasteboard, PasteboardType::String, text);
    KTPasteboardVariables::write(pasteboard, elements);
    return true;
}

QStringList KTActionTokenFieldDelegate::readableTypes(const TokenField&)
{
    return { KTVariablesPboardType };
}

std::optional<Array> KTActionTokenFieldDelegate::readFromPasteboard(TokenField& field, const QMimeData& pasteboard)
{
    const auto owner = workflow();
    if (!owner || !Pasteboard::offers(pasteboard, KTVariablesPboardType)) {
        const Value formatted
            = pasteboard.hasText() ? representedObjectForEditingString(field, pasteboard.text()) : Value();
        return formatted.isNil() ? std::nullopt : std::optional(Array { formatted });
    }

    Array objects;
    // Adding makes a copy, and two tokens of one variable are to share theirs.
    QHash<QString, std::shared_ptr<KTVariable>> added;
    for (const Value& element : KTPasteboardVariables::readElements(pasteboard)) {
        if (const auto variable = element.as<KTVariable>()) {
            // The key is the UUID on the pasteboard and the entry is the workflow's variable,
            // whose UUID goes into the token. The entry is null at first sight, so a second token
            // of the same variable finds it filled and adds nothing. If addVariable() gives null,
            // the token is left out.
            auto& own = added[variable->UUID()];
            if (!own)
                own = owner->addVariable(variable);
            if (own)
                objects.append(own->UUIDWithVariableForm());
        } else if (element.isString()) {
            objects.append(element);
        }
    }
    return objects;
}

} // namespace kestrune
