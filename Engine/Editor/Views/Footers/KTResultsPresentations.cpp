/*
 * Chooses a presentation from the types that an action provides and from the output itself.
 * lastActionOutputTypes() finds the types, then suitsList() and suitsIcons() rule presentations
 * out. The list is tested first, because output that does not suit it goes to text without a look
 * at icons.
 */
#include "Engine/Editor/Views/Footers/KTResultsPresentations.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {
namespace {

// An action that passes on any type says little about its output, so the types come from an
// earlier action that defines its own. Without a workflow or such an action, its own types stand.
QStringList lastActionOutputTypes(const KTAction& action)
{
    const QString selected = action.selectedOutputType();
    const QStringList types = selected.isEmpty() ? action._providesTypes() : QStringList { selected };
    const auto workflow = action.workflow();
    const qsizetype index = workflow ? workflow->indexOfAction(&action) : -1;
    const auto source
        = index >= 0 && types.contains(KTAnyType) ? workflow->lastActionWithDefinedOutputBeforeIndex(index) : nullptr;
    return source ? source->_providesTypes() : types;
}

// True for an empty list, so output without any types is shown as text.
bool areAllAmong(const QStringList& types, const QStringList& others)
{
    return std::ranges::all_of(types, [&](const QString& type) { return others.contains(type); });
}

// Looks at each item of a list. A descriptor's item that has no string counts as having no line
// break.
bool containsNewline(const Value& output)
{
    if (const auto descriptor = output.as<Descriptor>()) {
        return std::ranges::any_of(descriptor->isList() ? descriptor->items() : QList<Descriptor> { *descriptor },
            [](const Descriptor& item) { return item.stringValue().value_or(QString()).contains(u'\n'); });
    }
    return std::ranges::any_of(output.toList(), [](const Value& item) { return item.description().contains(u'\n'); });
}

// Styled text, records and text of several lines would lose their form in rows. Other types pass
// without their output being searched.
bool suitsList(const QStringList& types, const Value& output)
{
    if (areAllAmong(types, { TypeId::CocoaAttributedString }))
        return false;
    if (types.contains(TypeId::ScriptObject)) {
        const auto descriptor = output.as<Descriptor>();
        return !descriptor || !containsRecords(*descriptor);
    }
    const bool mayBeText = types.contains(TypeId::CocoaString) || types.contains(TypeId::ScriptText);
    return !mayBeText || !containsNewline(output);
}

// One type outside the list is enough to allow icons, unless the output is a script object that
// holds text.
bool suitsIcons(const QStringList& types, const Value& output)
{
    static const QStringList withoutIcons { TypeId::CocoaString, TypeId::ScriptText, TypeId::CocoaAttributedString,
        TypeId::CocoaURL, TypeId::ScriptURL, "com.vantrel.lumisto.album-object", "com.vantrel.lumisto.item-object",
        "com.vantrel.pubsub.feed", "com.vantrel.pubsub.entry" };
    if (areAllAmong(types, withoutIcons))
        return false;
    const auto descriptor = output.as<Descriptor>();
    return !(types.contains(TypeId::ScriptObject) && descriptor && isText(*descriptor));
}

} // namespace

KTResultsPresentation KTRichestPresentationForOutput(const KTAction& action)
{
    const QStringList types = lastActionOutputTypes(action);
    const Value output = action.output();
    if (!suitsList(types, output))
        return KTResultsPresentation::Text;
    return suitsIcons(types, output) ? KTResultsPresentation::Icons : KTResultsPresentation::List;
}

} // namespace kestrune
