// The part of KTAction that keeps its output and prepares it for showing.

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTResultsItem.h"
#include "Engine/Actions/KTShellScriptOutput.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

AttributedText richTextOfObject(const Value& object)
{
    return object.as<AttributedText>().value_or(AttributedText(object.description()));
}

AttributedText richTextOfParagraphs(const Array& paragraphs)
{
    AttributedText text("(\n");
    bool isFirst = true;
    for (const Value& paragraph : paragraphs) {
        // exchange returns the old flag and clears it, so the separator goes before every
        // paragraph but the first.
        if (!std::exchange(isFirst, false))
            text.append(",\n\n");
        text.append(richTextOfObject(paragraph));
    }
    text.append("\n)");
    return text;
}

// Items a and b give four lines: an opening parenthesis, "a" with a comma, "b", and a closing
// parenthesis. An empty list gives just the two parentheses on separate lines.
AttributedText richTextOfList(const Array& items)
{
    QStringList lines;
    for (const Value& item : items)
        lines.append("  \"" + item.description() + '"');
    return AttributedText("(\n" + lines.join(",\n") + (lines.isEmpty() ? ")" : "\n)"));
}

std::optional<AttributedText> richTextOf(const Value& output, const QStringList& providedTypes)
{
    if (output.isNil())
        return std::nullopt;
    if (const auto descriptor = output.as<Descriptor>())
        return descriptor->isNull() ? std::nullopt : std::optional(Script::richTextFromDescriptor(*descriptor));
    // Only actions that provide attributed strings get the form that keeps each item's styling;
    // other lists are shown as quoted plain text.
    if (const auto items = output.asArray())
        return providedTypes.contains(TypeId::CocoaAttributedString) ? richTextOfParagraphs(*items)
                                                                     : richTextOfList(*items);
    return richTextOfObject(output);
}

std::optional<KTResultsItemList> resultsItemsOf(const Value& output)
{
    // No output gives no list at all, which differs from an output that has no items and gives an
    // empty list.
    if (output.isNil())
        return std::nullopt;
    const auto descriptor = output.as<Descriptor>();
    KTResultsItemList items;
    for (const Value& object : descriptor ? Array(descriptor->toList()).items() : output.toList())
        items.append(std::make_shared<KTResultsItem>(object));
    return items;
}

// Applied when the output is read, so m_output keeps the original object and outputAsStored can
// still return it.
Value madeIntoItems(const Value& output)
{
    const auto printed = output.as<KTShellScriptOutput>();
    return printed ? Value(printed->items()) : output;
}

} // namespace

Value KTAction::output() const
{
    return treatsOutputAsValue() ? value() : madeIntoItems(read(m_output).value);
}

Value KTAction::outputAsStored() const
{
    return treatsOutputAsValue() ? value() : read(m_output).value;
}

void KTAction::setOutput(const Value& output)
{
    if (read(m_output).value.isIdenticalTo(output))
        return;
    const auto change = changing("output");
    // The new Output starts with empty caches, so the rich text and results items made for the old
    // value go away together with it.
    exchange(m_output, { output });
}

// The cache argument selects which field of Output to use. The work is done on a snapshot, with
// m_mutex taken only to store the result, so a slow make does not hold up other threads here. An
// empty result is not remembered: for nil output, make runs again on each call.
template <class T, class Make>
std::optional<T> KTAction::cachedForOutput(std::optional<T> Output::*cache, Make make) const
{
    const Output before = read(m_output);
    if (before.*cache)
        return before.*cache;

    std::optional<T> made = make(treatsOutputAsValue() ? value() : madeIntoItems(before.value));
    const std::lock_guard lock(m_mutex);
    // A running action may have stored another output meanwhile.
    if (m_output.value.isIdenticalTo(before.value))
        m_output.*cache = made;
    return made;
}

std::optional<AttributedText> KTAction::richTextOutput() const
{
    return cachedForOutput(
        &Output::richText, [this](const Value& output) { return richTextOf(output, _providesTypes()); });
}

std::optional<KTResultsItemList> KTAction::outputAsArrayOfResultsItems() const
{
    return cachedForOutput(&Output::resultsItems, resultsItemsOf);
}

// Tells only whether the list has already been made, and does not make it.
bool KTAction::hasOutputAsArrayOfResultsItems() const
{
    return read(m_output).resultsItems.has_value();
}

// Bypasses the cache in both directions, so each call returns newly made items.
std::optional<KTResultsItemList> KTAction::createOutputAsArrayOfResultsItems() const
{
    return resultsItemsOf(output());
}

qsizetype KTAction::countOfOutput() const
{
    const Value current = output();
    // A list descriptor is counted directly, without converting its items; a dictionary counts its
    // entries.
    if (const auto descriptor = current.as<Descriptor>(); descriptor && descriptor->isList())
        return descriptor->numberOfItems();
    return current.isDictionary() ? current.toDictionary().size() : current.toList().size();
}

std::optional<QByteArray> KTAction::_proxyOutputData(Error* error) const
{
    return Archive::encode(output(), error);
}

} // namespace kestrune
