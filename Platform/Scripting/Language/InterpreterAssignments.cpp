#include "Platform/Scripting/Language/Interpreter.h"
#include "Platform/Scripting/Language/Operations.h"

namespace kestrune::script {

namespace {

using Form = Reference::Form;

bool isBareName(const Reference& reference)
{
    return !reference.container && !reference.filter
        && (reference.form == Form::Named || reference.form == Form::Variable);
}

[[noreturn]] void failToSet(const QString& message)
{
    throw ScriptFailure { ScriptErrorNumber::CannotSet, message };
}

} // namespace

Descriptor* Interpreter::findVariable(const Name& name)
{
    for (auto* variables : { &m_frame->variables, &m_globals }) {
        if (const auto variable = variables->find(name.key); variable != variables->end())
            return &*variable;
    }
    return nullptr;
}

void Interpreter::setVariable(const Name& name, Descriptor value)
{
    const bool isGlobal = m_program.globals.contains(name.key) && !m_frame->variables.contains(name.key);
    (isGlobal ? m_globals : m_frame->variables).emplace(name.key, std::move(value));
}

Interpreter::Flow Interpreter::execute(const Assignment& statement)
{
    const Descriptor value = evaluate(*statement.value);
    if (statement.position == Assignment::Position::Whole)
        assign(*statement.target, value);
    else
        insert(*statement.target, statement.position, value);
    m_frame->result = value;
    return Flow::Next;
}

void Interpreter::assign(const Expression& target, const Descriptor& value)
{
    m_place = target.range;
    if (const auto* pattern = std::get_if<ListLiteral>(&target.node)) {
        const QList<Descriptor> items = value.toList();
        if (items.size() < std::ssize(pattern->items))
            failToSet("There are too few items in " + brief(value) + u'.');
        for (size_t index = 0; index < pattern->items.size(); ++index)
            assign(*pattern->items[index], items[static_cast<qsizetype>(index)]);
        return;
    }

    const auto& reference = std::get<Reference>(target.node);
    if (isBareName(reference)) {
        assignBareName(reference, value);
    } else if (const auto place = locate(target)) {
        m_place = target.range;
        requireShallow(std::ssize(place->path) + value.depth());
        change(*findVariable(place->variable), std::span(place->path).first(place->path.size() - 1),
            [&](Descriptor& container) { replacePart(container, place->path.back(), value); });
    } else if (reference.form == Form::Named && reference.container && !reference.filter) {
        const Selection owners = select(*reference.container);
        m_place = target.range;
        for (const Subject& owner : spread(owners)) {
            if (!owner.isObject())
                failToSet("Can't set " + reference.name.text + " of a value that is not in a variable.");
            owner.setProperty(reference.name, value);
        }
    } else {
        failToSet("Only variables, items and properties can be set.");
    }
}

/// A name that is no variable yet may be a property of the object being told.
void Interpreter::assignBareName(const Reference& target, const Descriptor& value)
{
    if (target.form == Form::Named && !findVariable(target.name) && !m_frame->scopes.empty()) {
        const Subject& told = innermostSubject();
        if (told.isObject() && told.value().isSpecifier() && told.property(target.name)) {
            told.setProperty(target.name, value);
            return;
        }
    }
    setVariable(target.name, value);
}

void Interpreter::insert(const Expression& target, Assignment::Position position, const Descriptor& value)
{
    const auto place = locate(target);
    if (!place)
        failToSet("Can't add to " + brief(evaluate(target)) + ", which is not in a variable.");

    m_place = target.range;
    requireShallow(std::ssize(place->path) + value.depth() + 1);
    change(*findVariable(place->variable), place->path, [&](Descriptor& list) {
        if (!list.isList())
            failToSet("Can't add to " + brief(list) + ", which is not a list.");
        if (position == Assignment::Position::End)
            list.append(value);
        else
            list.prepend(value);
    });
}

std::optional<Interpreter::Place> Interpreter::locate(const Expression& expression)
{
    m_stack.check();
    const auto* reference = std::get_if<Reference>(&expression.node);
    if (reference && isBareName(*reference))
        return findVariable(reference->name) ? std::optional(Place { reference->name }) : std::nullopt;
    if (!reference || !reference->container || reference->filter)
        return std::nullopt;
    if (reference->form != Form::Named
        && (reference->form != Form::Key || partNamed(reference->name.key) != Part::Item))
        return std::nullopt;

    auto place = locate(*reference->container);
    if (place)
        place->path.push_back(selectorFor(*reference, expression.range));
    return place;
}

/// Changes the value in place, so that adding to a long list does not copy it.
void Interpreter::change(Descriptor& value, std::span<const Selector> path, const Change& edit)
{
    if (path.empty()) {
        edit(value);
        return;
    }

    Descriptor part = selectFrom(Selection::one(subjectFor(value)), path.front()).value();
    if (!part.isList() && !part.isRecord()) {
        change(part, path.subspan(1), edit);
        // An application's object has been changed where it is.
        if (!subjectFor(part).isObject())
            replacePart(value, path.front(), part);
        return;
    }

    // While the container shares the part, changing the part would copy it.
    const bool isHeld = value.isRecord() || (value.isList() && path.front().reference.form == Form::Key);
    if (isHeld)
        replacePart(value, path.front(), {});
    try {
        change(part, path.subspan(1), edit);
    } catch (const ScriptFailure&) {
        if (isHeld)
            replacePart(value, path.front(), part);
        throw;
    }
    replacePart(value, path.front(), part);
}

void Interpreter::replacePart(Descriptor& value, const Selector& selector, const Descriptor& part)
{
    const Reference& reference = selector.reference;
    if (reference.form == Form::Key) {
        if (const auto place
            = value.isList() ? placeOfIndex(toInteger(selector.key), value.numberOfItems()) : std::nullopt) {
            value.replace(*place + 1, part);
            return;
        }
    } else if (const auto owners = subjectsFor(value.toList()); std::ranges::all_of(owners, &Subject::isObject)) {
        for (const Subject& owner : owners)
            owner.setProperty(reference.name, part);
        return;
    } else if (setPropertyOfValue(value, reference.name, part)) {
        return;
    }
    failToSet("Can't set " + describe(selector) + " of " + brief(value) + u'.');
}

} // namespace kestrune::script
