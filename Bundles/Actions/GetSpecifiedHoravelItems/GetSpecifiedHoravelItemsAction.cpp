/*
 * Turns the identifiers in a drop into list items in three steps: the calendar store finds the
 * items, a built-in conversion makes them into the application's scripting objects, and the base
 * class names and archives those. If an early step finds nothing, the list gets nothing.
 */
#include "Bundles/Actions/Support/ObjectListAction.h"
#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Platform/System/Pasteboard.h"

namespace kestrune {

/// Passes on the events, to-dos and calendars that were dropped from the calendar application.
class GetSpecifiedHoravelItemsAction : public ObjectListAction {
public:
    GetSpecifiedHoravelItemsAction() : ObjectListAction("Horavel", { kHoravelDragPboardType }) { }

    /// The calendar application offers the unique identifiers of its items, which the calendar store knows.
    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList& types) override
    {
        const QStringList identifiers
            = Pasteboard::propertyList(pasteboard, Pasteboard::availableType(pasteboard, types)).toStringList();
        CalendarStore* store = identifiers.isEmpty() ? nullptr : KTCalendarStoreSoftLinking::CalCalendarStore();
        if (!store)
            return {};

        Array found;
        // The first kind that matches wins, so an identifier adds at most one item. One that the
        // store does not know is skipped, and the others keep their order.
        for (const QString& identifier : identifiers) {
            if (auto event = store->event(identifier))
                found.append(*event);
            else if (auto task = store->task(identifier))
                found.append(*task);
            else if (auto calendar = store->calendar(identifier))
                found.append(*calendar);
        }
        const auto toObjects = KTBuiltInConversionActionNamed("KTConvertCalendarStoreItemToHoravelItemObject");
        // The conversion does not run when nothing was found. The nil value then falls back to an
        // empty descriptor list, as does any result that is not a descriptor.
        const Value objects = found.isEmpty() ? Value() : toObjects->_runConversionActionWithInput(found);
        return itemsForObjects(objects.as<Descriptor>().value_or(Descriptor::list()).toList());
    }
};
KT_REGISTER_ACTION(GetSpecifiedHoravelItemsAction, KTGetItemsAction)

} // namespace kestrune
