/*
 * Sets up the pop-up's item types for the predicate editor and filters the input at run time. A
 * run gets the criteria, finds the application, resolves the input to its objects, filters them
 * and returns specifiers of those kept. Subclasses can replace the filter step alone.
 */
#include "Bundles/Actions/Support/ItemsFilterAction.h"

#include "Bundles/Actions/Support/ScriptedItems.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

ItemsFilterAction::ItemsFilterAction(QString applicationName, const _KTRowTemplateFactory& factory,
    const QString& stringTable, const QList<ItemType>& itemTypes)
    : m_applicationName(std::move(applicationName))
{
    QList<ItemTypeInfo> table;
    for (const auto& [identifier, name] : itemTypes) {
        // The tag is the table's size before the entry is added, so tags match positions: 0, 1, 2.
        // The entry holds the factory's address, so the factory must outlive the action, as a
        // shared instance does.
        table.append({ .acceptsTypes = { identifier },
            .formattingStringsFilename = stringTable,
            .rowTemplates = factory.rowTemplatesForItemType(identifier),
            .name = name,
            .itemTag = static_cast<int>(table.size()),
            .factory = &factory });
    }
    setPerItemTypeInfo(std::move(table));
}

Value ItemsFilterAction::runWithInput(const Value& input, Error* error)
{
    const auto criteria = evaluationPredicate(error);
    if (!criteria)
        return {};
    const auto application = ScriptingApplication::withName(m_applicationName);
    if (!application) {
        reportError(error,
            KTError(KTRequiredApplicationMissingError,
                KTLocalized("The application \\U201C%@\\U201D was not found.", m_applicationName)));
        return {};
    }
    const auto kept = filter(ScriptedItems::objectsOf(*application, input), *criteria, error);
    // A failed filter gives a nil value, which differs from a filter that succeeds and keeps
    // nothing.
    return kept ? ScriptedItems::specifiersOf(*kept) : Value();
}

std::optional<QList<ScriptingObject>> ItemsFilterAction::filter(
    const QList<ScriptingObject>& objects, const Predicate& criteria, Error*) const
{
    return ScriptedItems::filter(objects, criteria);
}

} // namespace kestrune
