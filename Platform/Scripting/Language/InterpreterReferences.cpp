#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Language/Interpreter.h"
#include "Platform/Scripting/Language/Operations.h"

namespace kestrune::script {

namespace {

using Form = Reference::Form;

std::optional<Part> partCalled(const Name& name)
{
    const auto part = partNamed(name.key);
    return part ? part : partWithPlural(name.key);
}

/// Whether the reference speaks of a list as a whole, as "item 1" does, or of each thing in it, as "name" does.
bool speaksOfList(const Reference& reference, bool isOfElements)
{
    const Name& name = reference.name;
    if (partCalled(name) == Part::Item)
        return true;
    if (reference.form != Form::Named)
        return reference.form != Form::Range && builtInClassCode(name.key);
    return isPropertyOfLists(name) && !(isOfElements && name.key == u"class");
}

FourCharCode keyFormOf(Form form, const Descriptor& key)
{
    return form == Form::ID ? KeyForm::ID : key.isString() ? KeyForm::Name : KeyForm::Index;
}

} // namespace

Selection Interpreter::select(const Expression& expression)
{
    m_stack.check();
    if (const auto* reference = std::get_if<Reference>(&expression.node))
        return select(*reference, expression.range);
    return Selection::one(
        std::holds_alternative<It>(expression.node) ? innermostSubject() : subjectFor(evaluate(expression)));
}

Selection Interpreter::select(const Reference& reference, Range range)
{
    const Selector selector = selectorFor(reference, range);
    if (reference.container)
        return selectFrom(select(*reference.container), selector);
    m_place = range;
    if (reference.form == Form::Named || reference.form == Form::Variable)
        return selectBareName(selector);
    return selectBareElements(selector);
}

Interpreter::Selector Interpreter::selectorFor(const Reference& reference, Range range)
{
    const auto keyOf = [this](const ExpressionPointer& key) { return key ? evaluate(*key) : Descriptor(); };
    return { reference, keyOf(reference.key), keyOf(reference.lastKey), range };
}

Selection Interpreter::selectFrom(const Selection& container, const Selector& selector)
{
    m_stack.check();
    m_place = selector.range;
    const bool holdsMany = container.isPlural || (!container.subjects.first().isObject() && container.value().isList());
    if (!holdsMany || speaksOfList(selector.reference, container.isPlural)) {
        const Subject whole = container.isPlural ? subjectFor(container.value()) : container.subjects.first();
        if (auto selection = selectIn(whole, selector))
            return std::move(*selection);
        failToGet(selector, whole.value());
    }

    QList<Subject> subjects;
    for (const Subject& subject : spread(container)) {
        tick();
        subjects += selectFrom(Selection::one(subject), selector).subjects;
    }
    return Selection::many(subjects);
}

/// Inside a `whose` the element under test has the first claim to a name; elsewhere a variable has.
Selection Interpreter::selectBareName(const Selector& selector)
{
    const Name& name = selector.reference.name;
    const auto plain = [&](const Descriptor& value) { return filtered(Selection::one(subjectFor(value)), selector); };
    const auto inScopes = [&](bool isFilter) -> std::optional<Selection> {
        // By index, since a test on the way adds scopes.
        for (size_t index = 0; selector.reference.form == Form::Named && index < m_frame->scopes.size(); ++index) {
            const Scope& scope = m_frame->scopes[index];
            if (auto selection = scope.isFilter == isFilter ? selectInScope(scope, selector) : std::nullopt)
                return selection;
        }
        return std::nullopt;
    };

    if (auto selection = inScopes(true))
        return std::move(*selection);
    if (const Descriptor* variable = findVariable(name))
        return plain(*variable);
    if (const auto constant = name.key == u"result" ? m_frame->result : builtInConstant(name.key))
        return plain(*constant);
    if (auto selection = inScopes(false))
        return std::move(*selection);
    for (const Scope& scope : m_frame->scopes) {
        if (const auto term = scope.subject.isObject() ? scope.subject.term(name) : std::nullopt)
            return plain(*term);
    }
    if (const FourCharCode code = builtInClassCode(name.key))
        return plain(Descriptor::typeCode(code, builtInClassName(code)));
    throw ScriptFailure { ScriptErrorNumber::UndefinedVariable, "The variable “" + name.text + "” is not defined." };
}

/// Elements without a container are those of the element under test if it has any, else of what is being told.
Selection Interpreter::selectBareElements(const Selector& selector)
{
    // By index, since a test on the way adds scopes. NOLINTNEXTLINE(modernize-loop-convert)
    for (size_t index = 0; index < m_frame->scopes.size(); ++index) {
        const Scope& scope = m_frame->scopes[index];
        if (auto selection = selectIn(scope.subject, selector))
            return std::move(*selection);
        if (!scope.isFilter)
            failToGet(selector, scope.subject.value());
    }
    throw ScriptFailure { ScriptErrorNumber::NoSuchObject, "Can't get " + describe(selector) + u'.' };
}

/// A class's name on its own is the class, where with a container it is all of its elements.
std::optional<Selection> Interpreter::selectInScope(const Scope& scope, const Selector& selector)
{
    const Name& name = selector.reference.name;
    const Subject& subject = scope.subject;
    if (subject.isObject() && subject.application()->dictionary().classNamed(name.key) && !subject.property(name))
        return std::nullopt;
    return selectIn(subject, selector);
}

std::optional<Selection> Interpreter::selectIn(const Subject& container, const Selector& selector)
{
    const Reference& reference = selector.reference;
    if (reference.form == Form::Named) {
        const auto selection = selectNamed(container, reference.name);
        return selection ? std::optional(filtered(*selection, selector)) : std::nullopt;
    }

    // One element is had without listing them all.
    if (!reference.filter && (reference.form == Form::Key || reference.form == Form::ID)) {
        if (container.isObject()) {
            const auto element
                = container.element(reference.name, keyFormOf(reference.form, selector.key), selector.key);
            return element ? std::optional(Selection::one(*element)) : std::nullopt;
        }
        const auto parts = reference.form == Form::Key ? partsOf(container.value(), reference.name) : std::nullopt;
        if (!parts)
            return std::nullopt;
        const auto place = placeOfIndex(toInteger(selector.key), parts->size());
        return place ? std::optional(Selection::one(subjectFor(parts->at(*place)))) : std::nullopt;
    }

    const auto elements = elementsOf(container, reference.name);
    return elements ? pick(filtered(Selection::many(*elements), selector).subjects, selector) : std::nullopt;
}

std::optional<Selection> Interpreter::selectNamed(const Subject& container, const Name& name)
{
    std::optional<Descriptor> property
        = container.isObject() ? container.property(name) : propertyOfValue(container.value(), name);
    if (!property && name.key == u"contents")
        property = container.value();
    if (!property && name.key == u"length")
        property = count(container.value());
    if (property)
        return Selection::one(subjectFor(*property));

    const auto elements = container.isObject() || partWithPlural(name.key) ? elementsOf(container, name) : std::nullopt;
    return elements ? std::optional(Selection::many(*elements)) : std::nullopt;
}

std::optional<QList<Subject>> Interpreter::elementsOf(const Subject& container, const Name& className)
{
    if (container.isObject())
        return container.elements(className);
    const auto parts = partsOf(container.value(), className);
    return parts ? std::optional(subjectsFor(*parts)) : std::nullopt;
}

std::optional<QList<Descriptor>> Interpreter::partsOf(const Descriptor& value, const Name& className)
{
    const auto part = partCalled(className);
    if (value.isString())
        return part ? std::optional(m_splitter.split(value, *part)) : std::nullopt;
    if (part == Part::Item && (value.isList() || value.isRecord()))
        return value.items();

    const FourCharCode type = builtInClassCode(className.key);
    if (!type || !value.isList())
        return std::nullopt;
    QList<Descriptor> items = value.items();
    items.removeIf([&](const Descriptor& item) {
        return type == ClassCode::Number ? !item.isNumber()
                                         : type != (item.isString() ? DescriptorType::Text : item.type());
    });
    return items;
}

std::optional<Selection> Interpreter::pick(const QList<Subject>& elements, const Selector& selector)
{
    const Reference& reference = selector.reference;
    if (reference.form == Form::Every)
        return Selection::many(elements);
    if (reference.form == Form::ID)
        return std::nullopt;

    const auto first = placeOfIndex(toInteger(selector.key), elements.size());
    if (reference.form == Form::Key)
        return first ? std::optional(Selection::one(elements[*first])) : std::nullopt;
    const auto last = placeOfIndex(toInteger(selector.lastKey), elements.size());
    if (!first || !last)
        return std::nullopt;

    const Selection range = Selection::many(elements.sliced(std::min(*first, *last), std::abs(*last - *first) + 1));
    const bool isOneText = partNamed(reference.name.key) == Part::Text;
    return isOneText ? Selection::one(subjectFor(coerce(range.value(), DescriptorType::Text))) : range;
}

Selection Interpreter::filtered(const Selection& selection, const Selector& selector)
{
    if (!selector.reference.filter)
        return selection;

    QList<Subject> passed;
    for (const Subject& subject : spread(selection)) {
        tick();
        const Subscription scope = enter({ subject, true });
        if (test(*selector.reference.filter))
            passed.append(subject);
    }
    m_place = selector.range;
    return Selection::many(passed);
}

/// The selection's subjects or, for one list, its items.
QList<Subject> Interpreter::spread(const Selection& selection) const
{
    if (selection.isPlural || selection.subjects.first().isObject())
        return selection.subjects;
    return subjectsFor(selection.value().toList());
}

QList<Subject> Interpreter::subjectsFor(const QList<Descriptor>& values) const
{
    QList<Subject> subjects;
    subjects.reserve(values.size());
    for (const Descriptor& value : values)
        subjects.append(subjectFor(value));
    return subjects;
}

Subject Interpreter::subjectFor(Descriptor value) const
{
    const auto& scopes = m_frame->scopes;
    const auto isTellingObject = [](const Scope& scope) { return !scope.isFilter && scope.subject.isObject(); };
    const auto told = value.isSpecifier() ? std::ranges::find_if(scopes, isTellingObject) : scopes.end();
    return { std::move(value), told == scopes.end() ? nullptr : told->subject.application() };
}

const Subject& Interpreter::innermostSubject() const
{
    if (m_frame->scopes.empty())
        throw ScriptFailure { ScriptErrorNumber::NoSuchObject, "There is no “it” outside a tell or a whose." };
    return m_frame->scopes.front().subject;
}

QString Interpreter::describe(const Selector& selector)
{
    const QString& name = selector.reference.name.text;
    switch (selector.reference.form) {
    case Form::Every:
        return "every " + name;
    case Form::Key:
        return name + u' ' + brief(selector.key);
    case Form::ID:
        return name + " id " + brief(selector.key);
    case Form::Range:
        return name + u' ' + brief(selector.key) + " thru " + brief(selector.lastKey);
    default:
        return name;
    }
}

void Interpreter::failToGet(const Selector& selector, const Descriptor& container)
{
    m_place = selector.range;
    throw ScriptFailure { ScriptErrorNumber::NoSuchObject,
        "Can't get " + describe(selector) + " of " + brief(container) + u'.' };
}

} // namespace kestrune::script
