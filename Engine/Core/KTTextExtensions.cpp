/*
 * Flattens attributed text to strings, joins mixed lists, and finds positions in text and in token
 * lists. The attributed functions walk the runs in order, and a run with an attachment is treated
 * apart from a run of text.
 */
#include "Engine/Core/KTTextExtensions.h"

#include "Engine/Core/KTStringExtensions.h"

namespace kestrune {

QString KTPlainTextFromAttributedString(const AttributedText& text)
{
    QString plain;
    for (const auto& run : text.runs()) {
        if (!run.attachment)
            plain += run.text;
    }
    return plain;
}

Value KTStringObjectWithArray(const Array& array, const QString& separator)
{
    AttributedText joined;
    bool isAttributed = false;
    for (const Value& item : array) {
        const auto attributed = item.as<AttributedText>();
        if (!attributed && !item.isString())
            continue;
        // Added only once something has been joined, so skipped items leave no stray separators.
        if (!joined.runs().isEmpty())
            joined.append(separator);
        joined.append(attributed ? *attributed : AttributedText(item.toString()));
        isAttributed |= attributed.has_value();
    }
    return isAttributed ? Value(joined) : Value(joined.string());
}

QString stringIncludingAttachments(const AttributedText& text)
{
    const QString joined = stringIncludingAttachmentsAsArray(text).join(QString());
    // When the parts come to nothing, the full string of the text is returned, with any attachment
    // characters in it.
    return joined.isEmpty() ? text.string() : joined;
}

QStringList stringIncludingAttachmentsAsArray(const AttributedText& text)
{
    QStringList parts;
    bool followsText = false;
    for (const auto& run : text.runs()) {
        // Neighbouring text runs, which differ only in attributes, are merged: "ab", "c", an
        // attachment for "X" and "d" give "abc", "X", "d". An attachment without a string adds
        // nothing but still parts the text around it.
        if (!run.attachment && followsText)
            parts.last() += run.text;
        else if (!run.attachment)
            parts.append(run.text);
        else if (run.attachment->representedObject.isString())
            parts.append(run.attachment->representedObject.toString());
        followsText = !run.attachment;
    }
    return parts;
}

Range rangeOfAttachment(const AttributedText& text, const TextAttachment* attachment)
{
    qsizetype location = 0;
    for (const auto& run : text.runs()) {
        if (attachment && run.attachment.get() == attachment)
            return { location, run.text.size() };
        location += run.text.size();
    }
    return { Range::notFound, 0 };
}

Array _KTTokenField_objectArrayByInsertingString(const Array& tokens, const QString& string, qsizetype index)
{
    Array result = tokens.copy();
    qsizetype element = 0;
    // With "ab", "$(x)", "cd" and index 4, two positions go to "ab" and one to the variable, so
    // "cd" is split after "c" and the string lands between "c" and "d". An index past the end
    // appends, and zero inserts at the front. A variable has length 1 and is therefore not split.
    for (qsizetype remaining = index; remaining > 0 && element < result.size(); ++element) {
        const QString text = result[element].toString();
        const qsizetype length = hasVariableForm(text) ? 1 : text.size();
        if (length > remaining) {
            result.replace(element, text.first(remaining));
            result.insert(element + 1, text.sliced(remaining));
        }
        remaining -= length;
    }
    result.insert(element, string);
    return result;
}

} // namespace kestrune
