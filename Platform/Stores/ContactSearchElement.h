#pragma once

#include "Platform/Stores/ContactRecords.h"

namespace kestrune {

/// The value of the interval comparisons is a number of seconds. The yearless ones go by the next return of the date's
/// month and day, which may be today, and count every day as 24 hours.
enum class ContactComparison {
    Equal = 0,
    NotEqual = 1,
    LessThan = 2,
    LessThanOrEqual = 3,
    GreaterThan = 4,
    GreaterThanOrEqual = 5,
    EqualCaseInsensitive = 6,
    ContainsSubStringCaseInsensitive = 8,
    PrefixMatchCaseInsensitive = 10,
    NotEqualCaseInsensitive = 14,
    SuffixMatchCaseInsensitive = 16,
    WithinIntervalAroundToday = 17,
    WithinIntervalAroundTodayYearless = 18,
    NotWithinIntervalAroundToday = 19,
    WithinIntervalFromToday = 21,
    WithinIntervalFromTodayYearless = 22,
    NotWithinIntervalFromToday = 23,
    NotWithinIntervalFromTodayYearless = 24,
};

/// A condition on a person or a group: a comparison of a property, or a conjunction of other elements. Plain data.
///
/// A comparison holds when any value of the property satisfies it, but the two "not equal" ones hold when none is
/// equal. A property without values is equal to nil.
struct ContactSearchElement {
    enum class Conjunction { And = 0, Or = 1 };

    /// A `ContactProperty`, a `ContactLabel` and a `ContactKey`. An empty one stands for all.
    QString property = {};
    QString label = {};
    QString key = {};
    Value value = {};
    ContactComparison comparison = ContactComparison::Equal;
    bool isDiacriticInsensitive = false;

    /// With a conjunction only the children count.
    std::optional<Conjunction> conjunction = {};
    std::vector<ContactSearchElement> children = {};
    /// With `And`: the children are comparisons of one property, label and key, and one value has to satisfy them
    /// all, as a date does a range.
    bool isOfOneValue = false;

    static ContactSearchElement joining(Conjunction conjunction, std::vector<ContactSearchElement> children);
    /// The comparisons must be of one property, label and key.
    static ContactSearchElement ofOneValue(std::vector<ContactSearchElement> comparisons);

    /// Today is the clock's.
    bool matches(const ContactRecord& record) const;
    bool operator==(const ContactSearchElement&) const = default;
};

/// From 0, for today, to 365. In a year without 29 February that day returns on 1 March.
qint64 daysUntilAnniversary(QDate day, QDate today);

} // namespace kestrune
