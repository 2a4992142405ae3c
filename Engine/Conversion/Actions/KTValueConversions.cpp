/*
 * Converts between descriptors, strings, paths, URLs and attributed texts with stateless functions
 * that take one value and give another. The list conversions unpack the input, send its items
 * through a small converter by way of mapped, and wrap the result in a descriptor where one is
 * wanted. A converter answers nil to drop its item, so a result can be shorter than the input and
 * positions need not match. Larger conversions are chains of smaller ones, so a change to one
 * converter can reach several of them.
 */
#include "Engine/Conversion/Actions/KTValueConversions.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Core/KTTextExtensions.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

#include <QFile>

namespace kestrune::KTValueConversions {

namespace {

/// The results of the function for the items, without those that are nil.
template <class Items, class Function> Array mapped(const Items& items, Function convert)
{
    Array results;
    // The append itself leaves nil out, so neither this loop nor the converters need a filter.
    for (const auto& item : items)
        results.append(convert(item));
    return results;
}

bool isFilledArray(const Value& input)
{
    return input.isArray() && !input.isEmpty();
}

// One item each. Nil drops it.

Value ifExisting(const QString& path)
{
    return !path.isEmpty() && FileNames::status(path, true) ? Value(path) : Value();
}

Value guessedPath(const Value& item)
{
    return item.isString() ? ifExisting(bestGuessAtPath(item.toString()).value_or(QString())) : Value();
}

Value expandedPath(const Value& item)
{
    return ifExisting(Files::expandTilde(item.toString()));
}

Value guessedURL(const Value& item)
{
    return item.isString() ? Value(bestGuessAtURL(item.toString())) : Value();
}

Value absoluteString(const Value& item)
{
    return item.isUrl() ? Value(item.toUrl().toString(QUrl::FullyEncoded)) : Value();
}

Value localPath(const Value& item)
{
    const QString path = localPathOfURL(item.toUrl());
    return path.isEmpty() ? Value() : Value(path);
}

Value textOfObject(const Descriptor& item)
{
    // Three attempts in falling order of preference: the object coerced to text, its value if that
    // is a string, and last its readable name. A failed coercion therefore does not drop the
    // object.
    if (const auto text = item.coercedTo(DescriptorType::Text))
        return *text;
    const Value value = item.toValue();
    return value.isString() ? value : Value(_kt_humanReadableNameWithDelimiter(item));
}

} // namespace

Value unchanged(const Value& input)
{
    return input;
}

Value descriptorToValue(const Value& input)
{
    return input.isNil() ? Value() : Descriptor::fromValue(input).toValue();
}

Value aliasesToPaths(const Value& input)
{
    Value value = descriptorToValue(input);
    // A single value is returned as it is, without the check for an existing file that the items
    // of a list get.
    if (!value.isArray())
        return value;
    return mapped(value.toStringList(), ifExisting);
}

Value textsToAliases(const Value& input)
{
    const auto texts = input.as<Descriptor>();
    if (!texts)
        return {};
    const Array paths = mapped(texts->toList(),
        [](const Descriptor& item) { return item.isString() ? guessedPath(item.toValue()) : Value(); });
    return paths.isEmpty() ? Descriptor::list() : AEDescListOfAliases(paths.toStringList());
}

Value textsToURLs(const Value& input)
{
    if (input.isNil())
        return {};
    return mapped(descriptorToValue(input).toList(), guessedURL);
}

Value objectsToURLs(const Value& input)
{
    if (input.isNil())
        return {};
    return mapped(
        descriptorToValue(input).toList(), [](const Value& item) { return item.isUrl() ? item : guessedURL(item); });
}

Value objectsToTexts(const Value& input)
{
    const auto objects = input.as<Descriptor>();
    return objects ? valueToDescriptor(mapped(objects->toList(), textOfObject)) : Value();
}

Value textsToURLTexts(const Value& input)
{
    const auto texts = input.as<Descriptor>();
    if (!texts)
        return {};
    // Guessing a URL and writing it out again is what completes a text; urlsToTexts encodes the
    // URLs fully and wraps them in a descriptor.
    return urlsToTexts(mapped(texts->toList(), [](const Descriptor& item) { return guessedURL(item.stringValue()); }));
}

Value valueToDescriptor(const Value& input)
{
    return input.isNil() ? Value() : Value(Descriptor::fromValue(input));
}

Value stringsToPaths(const Value& input)
{
    return mapped(input.toArray(), guessedPath);
}

Value stringsToURLs(const Value& input)
{
    return mapped(input.toArray(), guessedURL);
}

Value stringsToAliases(const Value& input)
{
    if (input.isNil())
        return {};
    // An empty array, or input that is no array, gives an empty list, while nil has already given
    // nil above.
    return isFilledArray(input) ? AEDescListOfAliases(stringsToPaths(input).toStringList()) : Descriptor::list();
}

Value stringsToAttributedStrings(const Value& input)
{
    return mapped(input.toArray().toStringList(), [](const QString& text) { return AttributedText(text); });
}

Value attributedStringsToStrings(const Value& input)
{
    return mapped(input.toArray(), [](const Value& item) {
        const auto text = item.as<AttributedText>();
        return text ? KTPlainTextFromAttributedString(*text) : item.asString();
    });
}

Value itemsToPaths(const Value& input)
{
    return mapped(input.toArray(), expandedPath);
}

Value pathsToTexts(const Value& input)
{
    return input.isNil() ? Value() : valueToDescriptor(itemsToPaths(input));
}

Value urlsToStrings(const Value& input)
{
    return mapped(input.toArray(), absoluteString);
}

Value urlsToTexts(const Value& input)
{
    return valueToDescriptor(urlsToStrings(input));
}

Value someURLsToTexts(const Value& input)
{
    return isFilledArray(input) ? urlsToTexts(input) : Value();
}

Value urlsToPaths(const Value& input)
{
    // Two passes: URLs without a local path drop out first, then paths at which there is no file.
    // Of three URLs, one without a local path and one whose file is gone, a single path is left.
    return mapped(mapped(input.toArray(), localPath).toStringList(), ifExisting);
}

Value urlsToAliases(const Value& input)
{
    if (const auto descriptor = input.as<Descriptor>())
        return descriptor->isAlias() ? input : Value();
    // The paths go in unchecked, unlike in urlsToPaths, so that a missing file is met by
    // AEDescListOfAliases and not dropped silently before it.
    return AEDescListOfAliases(mapped(input.toArray(), localPath).toStringList());
}

} // namespace kestrune::KTValueConversions
