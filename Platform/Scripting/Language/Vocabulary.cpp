/*
 * Looks up the language's own words in fixed tables: reserved words, built-in classes, constants
 * and the parts of values. Each function is independent, and the tables never change once built. A
 * word that isn't found gives false, a zero code, an empty name or nothing, and never an error.
 * Apart from class names, words are compared exactly, so callers must pass them in lower case.
 */
#include "Platform/Scripting/Language/Vocabulary.h"

#include <QSet>

namespace kestrune::script {

namespace {

// One row for both directions: from name to code and from code to name. Several rows may share a
// code, which makes the order of the table matter.
struct BuiltInClass {
    const char* name = nullptr;
    FourCharCode code;
};

/// Of two names for one code, the first is the one that is shown.
constexpr BuiltInClass builtInClasses[] = {
    { "text", DescriptorType::Text },
    { "string", DescriptorType::Text },
    { "Unicode text", DescriptorType::Text },
    { "boolean", DescriptorType::Boolean },
    { "integer", DescriptorType::Integer },
    { "real", DescriptorType::Real },
    { "number", ClassCode::Number },
    { "date", DescriptorType::Date },
    { "data", DescriptorType::Data },
    { "list", DescriptorType::List },
    { "record", DescriptorType::Record },
    { "alias", DescriptorType::Alias },
    { "POSIX file", DescriptorType::File },
    { "class", DescriptorType::Type },
    { "constant", DescriptorType::Enumerator },
    { "application", ClassCode::Application },
    { "item", ClassCode::Item },
};

} // namespace

bool isReservedWord(const QString& word)
{
    static const QSet<QString> words { "and", "as", "beginning", "begins", "by", "contain", "contains", "copy", "div",
        "does", "doesn't", "else", "end", "ends", "equal", "equals", "error", "every", "exit", "false", "first", "from",
        "get", "global", "if", "in", "is", "isn't", "it", "its", "last", "mod", "my", "not", "of", "on", "or",
        "property", "repeat", "return", "set", "starts", "tell", "the", "then", "through", "thru", "times", "to",
        "true", "try", "until", "where", "while", "whose", "with" };
    return words.contains(word);
}

FourCharCode builtInClassCode(const QString& words)
{
    // Case is ignored because the table holds names as they are shown: "posix file" has to find
    // "POSIX file".
    const auto* entry = std::ranges::find_if(builtInClasses,
        [&](const BuiltInClass& other) { return words.compare(QLatin1String(other.name), Qt::CaseInsensitive) == 0; });
    return entry == std::end(builtInClasses) ? FourCharCode() : entry->code;
}

QString builtInClassName(FourCharCode code)
{
    // The search stops at the first row with the code. The way from name to code and back may
    // therefore change the name: "string" becomes the Text code, which comes back as "text".
    const auto* entry = std::ranges::find(builtInClasses, code, &BuiltInClass::code);
    return entry == std::end(builtInClasses) ? QString() : entry->name;
}

std::optional<Descriptor> builtInConstant(const QString& word)
{
    // The spans of time are plain integers in seconds, so scripts can calculate with them: 2 *
    // hours is 7200, and weeks is 7 times 86400.
    static const QHash<QString, Descriptor> constants {
        { "minutes", Descriptor::integer(60) },
        { "hours", Descriptor::integer(3600) },
        { "days", Descriptor::integer(86400) },
        { "weeks", Descriptor::integer(604800) },
        { "space", Descriptor::text(" ") },
        { "tab", Descriptor::text("\t") },
        { "linefeed", Descriptor::text("\n") },
        { "quote", Descriptor::text("\"") },
    };
    const auto constant = constants.constFind(word);
    // Dereferencing the end iterator is not allowed, so a word that wasn't found has to be caught
    // first.
    return constant == constants.cend() ? std::nullopt : std::optional(*constant);
}

std::optional<Part> partNamed(const QString& word)
{
    static const QHash<QString, Part> parts { { "item", Part::Item }, { "character", Part::Character },
        { "word", Part::Word }, { "paragraph", Part::Paragraph }, { "text", Part::Text } };
    const auto part = parts.constFind(word);
    return part == parts.cend() ? std::nullopt : std::optional(*part);
}

std::optional<Part> partWithPlural(const QString& word)
{
    // The plural is the singular with an "s": "words" loses its last letter and is found as
    // "word". A singular has no such ending and gives nothing.
    const auto part = word.endsWith(u's') ? partNamed(word.chopped(1)) : std::nullopt;
    // "texts" would pass the step above, but Text has no plural here, so it is turned into
    // nothing. An empty result never equals Part::Text and passes through unchanged.
    return part == Part::Text ? std::nullopt : part;
}

} // namespace kestrune::script
