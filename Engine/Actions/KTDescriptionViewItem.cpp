/*
 * Turns the plain fields of a description item into texts ready for display: names joined into a
 * localized list, a deprecation notice set before the summary, and type names in parentheses
 * before the input or output text. Nothing is cached, so each call follows the fields as they
 * stand.
 */
#include "Engine/Actions/KTDescriptionViewItem.h"

#include "Engine/Core/KTFramework.h"

namespace kestrune {

namespace {

QString listed(const QStringList& names)
{
    return names.join(KTLocalized(", "));
}

QString descriptionWithTypeNames(const QString& text, const QStringList& typeNames)
{
    if (text.isEmpty())
        return listed(typeNames);
    // One empty name drops the whole list, so that no gap shows between separators: "Text" and
    // "URL" with the text "Files" give "(Text, URL) Files", but "Text" and an empty name give
    // "Files".
    if (typeNames.isEmpty() || typeNames.contains(QString()))
        return text;
    return formatString("(%@) %@", listed(typeNames), text);
}

} // namespace

QString KTDescriptionViewItem::summaryDescription() const
{
    const QString suggestion = replacementSuggestion();
    // At least one side is empty here, so plain joining leaves no stray blank lines.
    if (suggestion.isEmpty() || summary.isEmpty())
        return suggestion + summary;
    return formatString("%@\n\n%@", suggestion, summary);
}

QString KTDescriptionViewItem::replacementSuggestion() const
{
    if (!isDeprecated)
        return {};
    if (replacementItemNames.isEmpty())
        return KTLocalized("This action is deprecated. Contact the developer of this action for a newer version.");
    if (replacementItemNames.size() == 1) {
        return KTLocalized("This action is deprecated. Replace the action with the current version of \\U201C%@\\U201D "
                           "in the library.",
            replacementItemNames.first());
    }
    return KTLocalized("This action is deprecated. Use the current versions of the following actions instead: %@",
        listed(replacementItemNames));
}

QString KTDescriptionViewItem::inputDescription() const
{
    return descriptionWithTypeNames(input, inputTypes);
}

QString KTDescriptionViewItem::outputDescription() const
{
    return descriptionWithTypeNames(output, outputTypes);
}

QString KTDescriptionViewItem::relatedItemsDescription() const
{
    return listed(relatedItemNames);
}

} // namespace kestrune
