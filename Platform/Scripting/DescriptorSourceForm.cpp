/*
 * Writes a descriptor as script source. sourceForm picks the notation by type code, and lists,
 * records, events and specifiers call back into it for their parts, so the text is built by
 * recursion over the nested descriptors. Codes are written by their terms where a term is known,
 * and in the raw «…» notation otherwise.
 */
#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Bridge/Specifiers.h"
#include "Platform/Scripting/DescriptorContent.h"
#include "Platform/Scripting/Language/Vocabulary.h"

#include <QRegularExpression>

namespace kestrune {

namespace {

/// How a code without a term is written.
QString rawForm(const char* kind, const QString& content)
{
    return u'«' + QLatin1String(kind) + u' ' + content + u'»';
}

// Used for types, enumerators and the steps of a specifier alike: an empty term is what makes the
// code itself appear.
QString termOr(const QString& term, const char* kind, FourCharCode code)
{
    return term.isEmpty() ? rawForm(kind, code.toString()) : term;
}

// A keyword wins over the name. A name stands bare only when it is a plain word and not reserved;
// "my key" has a space and becomes |my key|.
QString labelOf(const Descriptor::Field& field)
{
    if (field.keyword)
        return rawForm("class", field.keyword.toString());
    // Anchored with \A and \z because "$" would also accept a name that ends in a line break.
    static const QRegularExpression plainWord("\\A[A-Za-z_][A-Za-z0-9_]*\\z");
    if (plainWord.match(field.name).hasMatch() && !script::isReservedWord(field.name.toLower()))
        return field.name;
    // Backslashes are doubled before bars are escaped; the other way round, the backslash added
    // for a bar would itself be doubled. The name a|b gives |a\|b|.
    return u'|' + QString(field.name).replace(u'\\', "\\\\").replace(u'|', "\\|") + u'|';
}

QString inBraces(const Descriptor& container)
{
    QStringList parts;
    if (container.isList()) {
        for (const Descriptor& item : container.toList())
            parts.append(item.sourceForm());
    }
    for (const Descriptor::Field& field : container.fields())
        parts.append(labelOf(field) + u':' + field.value.sourceForm());
    return u'{' + parts.join(", ") + u'}';
}

QString stepForm(const SpecifierStep& step, const ScriptingDictionary& dictionary)
{
    if (step.form == KeyForm::Property)
        return termOr(dictionary.propertyName(step.key.codeValue()), "property", step.key.codeValue());
    const auto* wanted = dictionary.classWithCode(step.want);
    const QString className = termOr(wanted ? wanted->name : script::builtInClassName(step.want), "class", step.want);
    return className + (step.form == KeyForm::ID ? " id " : " ") + step.key.sourceForm();
}

// Steps are prepended, so the last step of the path is written first and the application ends the
// phrase: steps A and B give "B of A of application …".
QString specifierForm(const Descriptor& specifier)
{
    static const ScriptingDictionary noTerms;
    const auto [application, steps] = SpecifierPath::of(specifier);
    const auto module = ApplicationModule::named(application);

    QStringList parts;
    if (!application.isEmpty())
        parts.append(Descriptor::application(application).sourceForm());
    for (const SpecifierStep& step : steps)
        parts.prepend(stepForm(step, module ? module->dictionary() : noTerms));
    return parts.join(" of ");
}

} // namespace

QString Descriptor::sourceForm() const
{
    // Each type below that is written as its text has one.
    const auto text = [this] { return stringValue().value_or(QString()); };
    switch (type().value) {
    case DescriptorType::Null.value:
        return "null";
    case DescriptorType::Boolean.value:
    case DescriptorType::Integer.value:
    case DescriptorType::Real.value:
        return text();
    case DescriptorType::Text.value:
    case DescriptorType::PlainText.value:
        return quotedForScript(text());
    case DescriptorType::Date.value:
    case DescriptorType::Alias.value:
    case DescriptorType::File.value:
        return script::builtInClassName(type()) + u' ' + quotedForScript(text());
    case DescriptorType::Application.value:
        return "application " + quotedForScript(text());
    case DescriptorType::Type.value:
        // The descriptor's own term comes first, then the built-in class name, and the raw form
        // last.
        if (isMissingValue() || !payload<CodeWithTerm>()->term.isEmpty())
            return text();
        return termOr(script::builtInClassName(codeValue()), "class", codeValue());
    case DescriptorType::Enumerator.value:
        return termOr(payload<CodeWithTerm>()->term, "constant", codeValue());
    case DescriptorType::List.value:
    case DescriptorType::Record.value:
        return inBraces(*this);
    case DescriptorType::Event.value:
        return rawForm("event", inBraces(*this));
    case DescriptorType::Specifier.value:
        return specifierForm(*this);
    default:
        // The type code and the bytes run together: the bytes 01 FF under the type "abcd" give
        // «data abcd01FF».
        return rawForm("data", type().toString() + QString::fromLatin1(data().toHex().toUpper()));
    }
}

QString quotedForScript(const QString& text)
{
    // The order of the two replacements matters here as it does for names in bars.
    return u'"' + QString(text).replace(u'\\', "\\\\").replace(u'"', "\\\"") + u'"';
}

} // namespace kestrune
