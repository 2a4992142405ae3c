#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

class KTAction;

/// The conversions between calendar data in its three shapes, and from calendars to what they hold: a table, whose
/// every row is a class of its name that derives from one of the four calendar bases, such as
/// `KTConvertEventKitObject`. They keep nothing between runs, and run on any thread; the calendar application is
/// reached through one connection, made when it is first found.
struct KTCalendarConversions {
    KTCalendarConversions() = delete;

    /// In the order in which a search prefers them.
    static QList<std::shared_ptr<KTAction>> all();
    /// Null for any other class name.
    static std::shared_ptr<KTAction> named(const QString& className);

    /// The calendar application's objects of the framework items' "uid": see
    /// `KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed`.
    static Value scriptedItemsNamed(const Value& input, const QString& itemsName);
};

} // namespace kestrune
