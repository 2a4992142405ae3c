/*
 * Supplies the editor's rows for address book people and groups, and turns the predicates made
 * with them into trees of ContactSearchElement. A person's predicate is split at its compounds
 * first, and then each criterion is converted by itself: yearless dates directly, other stored
 * kinds and converting rows by way of an evaluation predicate. That predicate is mapped to
 * properties of a card through the static key tables. A group's predicate is expanded as a whole
 * and may compare nothing but the name. A part that yields no element makes the whole result
 * empty.
 */
#include "Engine/PredicateEditorSupport/_KTAddressBookItemsRowTemplateFactory.h"

#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/PredicateEditorSupport/Rows/_KTConvertingRowTemplate.h"
#include "Engine/PredicateEditorSupport/_KTAddressBookUtilities.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Platform/Objects/Assertion.h"

#include <QTextBoundaryFinder>

namespace kestrune {
namespace {

using Factory = _KTAddressBookItemsRowTemplateFactory;
using AB = KTAddressBookSoftLinking;
using enum ContactSearchElement::Conjunction;

// Item types are compared with these two as exact text, both when rows are requested and when
// predicates are converted.
constexpr char PersonType[] = "com.vantrel.addressbook.person-object";
constexpr char GroupType[] = "com.vantrel.addressbook.group-object";

// Each key path here needs a counterpart for the conversion: an entry in personKeys or
// yearlessKeys, or a branch of its own as for "KTName" and "anyDate". Without one the row could be
// edited but not searched.
constexpr Factory::TableRow peopleRows[] = {
    { "Any content", "anyContent", Factory::longStringRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Name", "KTName", Factory::stringRowTemplatesWithName },
    { "Company", "company", Factory::stringRowTemplatesWithName },
    { "Department", "department", Factory::stringRowTemplatesWithName },
    { "Email", "email", Factory::stringRowTemplatesWithName },
    { "URL", "url", Factory::stringRowTemplatesWithName },
    { "IM username", "imUserName", Factory::stringRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Any date", "anyDate", Factory::pastOrFutureDatesRowTemplatesWithName },
    { "Anniversary", "anniversary", Factory::pastOrFutureDatesRowTemplatesWithName },
    { "Birthday", "birthday", Factory::pastOrFutureDatesRowTemplatesWithName },
    { "Date created", "creationDate", Factory::pastDatesRowTemplatesWithName },
    { "Date last modified", "modificationDate", Factory::pastDatesRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Address", "address", Factory::stringRowTemplatesWithName },
    { "City", "city", Factory::stringRowTemplatesWithName },
    { "State", "state", Factory::stringRowTemplatesWithName },
    { "Note", "note", Factory::stringRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "First name", "firstName", Factory::stringRowTemplatesWithName },
    { "Last name", "lastName", Factory::stringRowTemplatesWithName },
    { "Middle name", "middleName", Factory::stringRowTemplatesWithName },
    { "ZIP code", "zipCode", Factory::stringRowTemplatesWithName },
};

// The key path has to agree with the one that _convertGroupEvaluationPredicateToSearchElement
// accepts.
constexpr Factory::TableRow groupRows[] = {
    { "Name", "name", Factory::stringRowTemplatesWithName },
};

/// Where a row's key path is found in a person's card. An empty property stands for all of them.
struct PersonKey {
    // The key path used in the rows and predicates. The next three fields narrow the place in the
    // card: the property, a label among its values, and a key inside a structured value. City,
    // state and ZIP code thus share one property and differ by key.
    const char* persistentKey = nullptr;
    const char* property = "";
    const char* label = "";
    const char* key = "";
    bool ignoresDiacritics = false;
};

constexpr PersonKey personKeys[] = {
    { "address", AB::kABAddressProperty },
    { "city", AB::kABAddressProperty, "", AB::kABAddressCityKey },
    { "company", AB::kABOrganizationProperty },
    { "anyContent", "", "", "", true },
    { "department", AB::kABDepartmentProperty },
    { "email", AB::kABEmailProperty },
    { "firstName", AB::kABFirstNameProperty, "", "", true },
    { "lastName", AB::kABLastNameProperty, "", "", true },
    { "middleName", AB::kABMiddleNameProperty, "", "", true },
    { "creationDate", AB::kABCreationDateProperty },
    { "modificationDate", AB::kABModificationDateProperty },
    { "note", AB::kABNoteProperty },
    { "state", AB::kABAddressProperty, "", AB::kABAddressStateKey },
    { "url", AB::kABURLsProperty },
    { "zipCode", AB::kABAddressProperty, "", AB::kABAddressZIPKey },
    { "imUserName", AB::kABInstantMessageProperty, "", AB::kABInstantMessageUsernameKey },
};

/// What "Any date" looks in.
constexpr PersonKey anyDateKeys[] = {
    { "anyDate", AB::kABOtherDatesProperty },
    { "anyDate", AB::kABBirthdayProperty },
    { "anyDate", AB::kABCreationDateProperty },
    { "anyDate", AB::kABModificationDateProperty },
};

/// Those dates that return every year, of which only the month and the day count.
constexpr PersonKey yearlessKeys[] = {
    { "birthday", AB::kABBirthdayProperty },
    { "anniversary", AB::kABOtherDatesProperty, AB::kABAnniversaryLabel },
};

/// The names that a name criterion looks in, each word in all of them.
constexpr const char* nameProperties[]
    = { AB::kABFirstNameProperty, AB::kABLastNameProperty, AB::kABFirstNamePhoneticProperty,
          AB::kABLastNamePhoneticProperty, AB::kABMiddleNameProperty, AB::kABMiddleNamePhoneticProperty };

// The pointer leads into one of the static tables, so it stays valid. An empty key path, as
// soleKeyPathOf returns for mixed predicates, finds nothing.
const PersonKey* keyIn(std::span<const PersonKey> keys, const QString& keyPath)
{
    const auto found = std::ranges::find(keys, keyPath, &PersonKey::persistentKey);
    return found == keys.end() ? nullptr : &*found;
}

QStringList wordsOf(const QString& text)
{
    QStringList words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    // Each round takes the text between two neighboring boundaries, and start moves on even when
    // the piece is skipped. "Anna Lee" is cut into "Anna", a blank and "Lee", and the blank is
    // dropped because no word ends there.
    for (qsizetype start = 0; finder.toNextBoundary() >= 0; start = finder.position()) {
        const QString word = text.sliced(start, finder.position() - start);
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem) && !word.trimmed().isEmpty())
            words.append(word);
    }
    return words;
}

/// A single child stands as it is.
ContactSearchElement joined(ContactSearchElement::Conjunction conjunction, std::vector<ContactSearchElement> children)
{
    // A list without children also goes to joining, so front() is called only when there is an
    // element.
    return children.size() == 1 ? std::move(children.front())
                                : ContactSearchElement::joining(conjunction, std::move(children));
}

// A negated compound has no conjunction to match and is turned down, which makes the conversion
// around it return nothing.
std::optional<ContactSearchElement::Conjunction> conjunctionOf(const Compound& compound)
{
    if (!requireParameter(compound.type == CompoundType::And || compound.type == CompoundType::Or,
            "type == NSAndPredicateType || type == NSOrPredicateType"))
        return {};
    return compound.type == CompoundType::And ? And : Or;
}

/// Each subpredicate converted in turn, or nothing when one cannot be.
std::optional<ContactSearchElement> eachConverted(
    const Compound& compound, const std::function<std::optional<ContactSearchElement>(const Predicate&)>& convert)
{
    const auto conjunction = conjunctionOf(compound);
    if (!conjunction)
        return {};
    std::vector<ContactSearchElement> children;
    for (const Predicate& subpredicate : compound.subpredicates) {
        auto child = convert(subpredicate);
        // Leaving out just this child would change the search: an And would find too much and an
        // Or too little.
        if (!child)
            return {};
        children.push_back(std::move(*child));
    }
    return joined(*conjunction, std::move(children));
}

/// The one key path of all the comparisons of the predicate, or empty when they have several.
QString soleKeyPathOf(const Predicate& predicate)
{
    if (const Comparison* comparison = predicate.asComparison())
        return comparison->keyPath();
    const Compound* compound = predicate.asCompound();
    if (!compound || compound->subpredicates.isEmpty())
        return {};
    // Nested compounds are followed down to their comparisons. Two bounds on "creationDate" give
    // "creationDate", while a city and a state give an empty result.
    QString keyPath = soleKeyPathOf(compound->subpredicates.first());
    for (const Predicate& subpredicate : compound->subpredicates) {
        if (soleKeyPathOf(subpredicate) != keyPath)
            return {};
    }
    return keyPath;
}

ContactSearchElement comparisonElement(const Comparison& comparison, const PersonKey& key)
{
    const auto type = Factory::searchComparisonForComparisonPredicate(comparison);
    requireParameter(type.has_value(), "comparison != kCFNotFound");
    const Value value = _KTPredicateUtilities::valueForPredicate(comparison);
    requireParameter(!value.isNil(), "value != nil");
    // Filled by position, so the order has to follow the fields of ContactSearchElement: property,
    // label, key, value, comparison and the flag for diacritics.
    return { key.property, key.label, key.key, value, type.value_or(ContactComparison::Equal), key.ignoresDiacritics };
}

/// A range such as "(K >= start) AND (K < end)" is met by one of the dates, not by two that each meet one end.
std::optional<ContactSearchElement> elementOnKey(const Predicate& predicate, const PersonKey& key)
{
    if (const Comparison* comparison = predicate.asComparison())
        return comparisonElement(*comparison, key);
    const Compound* compound = predicate.asCompound();
    if (!compound)
        return {};
    // Only an And made up entirely of comparisons counts as a range. all_of also holds for an
    // empty list, hence the test of the size below.
    const bool isRange = compound->type == CompoundType::And
        && std::ranges::all_of(compound->subpredicates, [](const Predicate& part) { return part.asComparison(); });
    if (isRange && compound->subpredicates.size() > 1) {
        std::vector<ContactSearchElement> bounds;
        for (const Predicate& part : compound->subpredicates)
            bounds.push_back(comparisonElement(*part.asComparison(), key));
        // Ties the bounds to the same value of the property. Joined by a plain And, a card with
        // one date before the range and one after it would match, as each date meets one of the
        // bounds.
        return ContactSearchElement::ofOneValue(std::move(bounds));
    }
    // An Or, or a compound with further compounds inside, is taken apart, and a range found deeper
    // down is still kept together.
    return eachConverted(*compound, [&](const Predicate& part) { return elementOnKey(part, key); });
}

std::optional<ContactSearchElement> elementOnAnyDate(const Predicate& predicate)
{
    std::vector<ContactSearchElement> alternatives;
    for (const PersonKey& key : anyDateKeys) {
        // Applies the whole predicate to one property at a time. Both ends of a range therefore
        // have to be met by the same kind of date, such as the birthday, and not by a birthday and
        // a creation date together.
        auto element = elementOnKey(predicate, key);
        if (!element)
            return {};
        alternatives.push_back(std::move(*element));
    }
    return ContactSearchElement::joining(Or, std::move(alternatives));
}

} // namespace

const _KTAddressBookItemsRowTemplateFactory& _KTAddressBookItemsRowTemplateFactory::sharedInstance()
{
    // Built on the first call and shared from then on. The language makes this initialization safe
    // between threads.
    static const _KTAddressBookItemsRowTemplateFactory factory;
    return factory;
}

RowTemplates _KTAddressBookItemsRowTemplateFactory::rowTemplatesForAddressBookPeople() const
{
    return rowTemplatesForRowTemplateFactoryTypes(peopleRows);
}

RowTemplates _KTAddressBookItemsRowTemplateFactory::rowTemplatesForAddressBookGroups() const
{
    return rowTemplatesForRowTemplateFactoryTypes(groupRows);
}

// An item type other than the two gives an empty list.
RowTemplates _KTAddressBookItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    if (itemType == PersonType)
        return rowTemplatesForAddressBookPeople();
    if (itemType == GroupType)
        return rowTemplatesForAddressBookGroups();
    return {};
}

std::optional<ContactComparison> _KTAddressBookItemsRowTemplateFactory::searchComparisonForCustomSelector(
    const QString& selector)
{
    using enum ContactComparison;
    // The trailing colon is part of the selector's name and must be there for a match. Selectors
    // outside the table yield nothing.
    static const QHash<QString, ContactComparison> comparisons {
        { "withinIntervalAroundToday:", WithinIntervalAroundToday },
        { "withinIntervalAroundTodayYearless:", WithinIntervalAroundTodayYearless },
        { "notWithinIntervalAroundToday:", NotWithinIntervalAroundToday },
        { "withinIntervalFromToday:", WithinIntervalFromToday },
        { "withinIntervalFromTodayYearless:", WithinIntervalFromTodayYearless },
        { "notWithinIntervalFromToday:", NotWithinIntervalFromToday },
        { "notWithinIntervalFromTodayYearless:", NotWithinIntervalFromTodayYearless },
    };
    const auto found = comparisons.constFind(selector);
    return found == comparisons.cend() ? std::nullopt : std::optional(*found);
}

std::optional<ContactComparison> _KTAddressBookItemsRowTemplateFactory::searchComparisonForComparisonPredicate(
    const Comparison& comparison)
{
    return _KTPredicateUtilities::searchComparisonForPredicate(comparison);
}

std::optional<ContactSearchElement> _KTAddressBookItemsRowTemplateFactory::convertToSearchElementFromUIPredicate(
    const Predicate& predicate, const QString& itemType) const
{
    // A person's predicate is passed on unexpanded, because the yearless dates have to be
    // recognized by their stored kind. Groups have no dates among their rows, so their predicate
    // can be expanded at once.
    if (itemType == PersonType)
        return _convertPersonUIPredicateToSearchElement(predicate);
    if (itemType != GroupType)
        return {};
    const auto evaluation = convertToEvaluationPredicateFromUIPredicate(predicate, itemType);
    return evaluation ? _convertGroupEvaluationPredicateToSearchElement(*evaluation) : std::nullopt;
}

// Splits the text into words and looks for each one in all the name properties, so the words may
// be spread over a name in any order. "Anna Lee" gives two groups of six elements: some part fits
// "Anna", and some part fits "Lee".
ContactSearchElement _KTAddressBookItemsRowTemplateFactory::_nameSearchElementForComparisonPredicate(
    const Comparison& comparison)
{
    const Value& text = comparison.constantValue();
    requireParameter(text.isString(), "[string isKindOfClass:[NSString class]]");
    const QStringList words = wordsOf(text.toString());
    // A text of blanks and marks has no word to look for, and finds nobody, as an empty one does.
    if (words.isEmpty())
        return _KTAddressBookUtilities::falseABPersonSearchElement();

    // "Is not" is the contrary of "is": a name that lacks one of the words in all of its parts, and not a name in
    // one part of which one word is missing, which is nearly everybody's.
    const bool isNegated = comparison.type == PredicateOperator::NotEqual;
    Comparison eachWord = comparison;
    // The comparison for a single word is looked up in its positive form; the negation is put back
    // by wordType and by the swapped conjunctions.
    if (isNegated)
        eachWord.type = PredicateOperator::Equal;
    const auto type = searchComparisonForComparisonPredicate(eachWord);
    const ContactComparison wordType = isNegated ? ContactComparison::NotEqualCaseInsensitive
                                                 : type.value_or(ContactComparison::EqualCaseInsensitive);

    std::vector<ContactSearchElement> elements;
    for (const QString& word : words) {
        std::vector<ContactSearchElement> names;
        for (const char* property : nameProperties)
            names.push_back(
                { .property = property, .value = word, .comparison = wordType, .isDiacriticInsensitive = true });
        // For "is not Anna Lee" this builds "no part is Anna" and "no part is Lee", each an And of
        // six elements. The Or below then accepts a name that lacks either word.
        elements.push_back(joined(isNegated ? And : Or, std::move(names)));
    }
    return joined(isNegated ? Or : And, std::move(elements));
}

std::optional<ContactSearchElement>
_KTAddressBookItemsRowTemplateFactory::_convertPersonEvaluationPredicateToSearchElement(
    const Predicate& predicate) const
{
    // Empty when the criteria concern several key paths; the compound is then converted part by
    // part.
    const QString keyPath = soleKeyPathOf(predicate);
    if (const Compound* compound = predicate.asCompound()) {
        // The parts of one criterion, such as the two ends of a range, speak of one date.
        if (keyPath == u"anyDate")
            return elementOnAnyDate(predicate);
        // Several comparisons on one key path stay together here, so that elementOnKey can see a
        // range. "KTName" isn't in this table, so a compound of names goes on to eachConverted.
        if (const PersonKey* key = keyIn(personKeys, keyPath))
            return elementOnKey(predicate, *key);
        return eachConverted(*compound,
            [this](const Predicate& part) { return _convertPersonEvaluationPredicateToSearchElement(part); });
    }

    const Comparison* comparison = predicate.asComparison();
    if (!comparison)
        return {};
    requireParameter(!keyPath.isEmpty(), "keyPath != nil");
    if (_KTPredicateUtilities::valueForPredicate(predicate) == Value(QString()))
        return _KTAddressBookUtilities::falseABPersonSearchElement();
    // "KTName" and "anyDate" stand for several properties and have no entry in personKeys, so they
    // must be handled before the lookup below.
    if (keyPath == u"KTName")
        return _nameSearchElementForComparisonPredicate(*comparison);
    if (keyPath == u"anyDate")
        return elementOnAnyDate(predicate);
    const PersonKey* key = keyIn(personKeys, keyPath);
    if (!requireParameter(key != nullptr, "abValuesByKey[i].persistentKey != nil"))
        return {};
    return comparisonElement(*comparison, *key);
}

std::optional<ContactSearchElement> _KTAddressBookItemsRowTemplateFactory::_convertPersonUIPredicateToSearchElement(
    const Predicate& predicate) const
{
    // Separates the user's own rows before anything is expanded. Two rows about the same key path
    // thus remain two criteria, each of which may be met by a different value; only the
    // comparisons that come from expanding one row are tied together as a range.
    if (const Compound* compound = predicate.asCompound()) {
        return eachConverted(
            *compound, [this](const Predicate& part) { return _convertPersonUIPredicateToSearchElement(part); });
    }
    const Comparison* comparison = predicate.asComparison();
    if (!comparison)
        return {};

    const auto row = rowTemplateBestMatchingPredicate(predicate, PersonType);
    const _KTPredicateUtilities utilities = _KTPredicateUtilities::predicateUtilities();
    // Stored kinds, such as "in the next 7 days", are handled ahead of the row's own converter,
    // since that would already turn them into dates with a year.
    if (_KTPredicateUtilities::typeForPredicate(predicate)) {
        // Of the dates only those that return every year go by the month and the day. The day a card was made is
        // one day, in one year.
        if (const PersonKey* key = keyIn(yearlessKeys, comparison->keyPath()))
            return utilities.convertPredicateToYearlessSearchElement(predicate, key->property, key->label, key->key);
        const auto concrete = utilities.convertPredicateToScriptingBridgeCompatiblePredicate(predicate);
        return concrete ? _convertPersonEvaluationPredicateToSearchElement(*concrete) : std::nullopt;
    }
    // The best matching row may still be one that doesn't match at all, and the converters require
    // a match above 0. The cast gives null for a missing row too, which keeps the second test from
    // dereferencing it.
    if (const auto* converter = dynamic_cast<const _KTConvertingRowTemplate*>(row.get());
        converter && row->matchForPredicate(predicate) > 0) {
        const auto evaluation = converter->convertToEvaluationPredicateFromUIPredicate(predicate);
        return evaluation ? _convertPersonEvaluationPredicateToSearchElement(*evaluation) : std::nullopt;
    }
    // An ordinary row's predicate needs no conversion and can be evaluated as it stands.
    return _convertPersonEvaluationPredicateToSearchElement(predicate);
}

std::optional<ContactSearchElement>
_KTAddressBookItemsRowTemplateFactory::_convertGroupEvaluationPredicateToSearchElement(const Predicate& predicate) const
{
    if (const Compound* compound = predicate.asCompound()) {
        return eachConverted(
            *compound, [this](const Predicate& part) { return _convertGroupEvaluationPredicateToSearchElement(part); });
    }
    const Comparison* comparison = predicate.asComparison();
    // A comparison on another key path yields nothing, and through eachConverted that empties the
    // whole compound as well.
    if (!comparison || comparison->keyPath() != u"name")
        return {};
    const auto type = searchComparisonForComparisonPredicate(*comparison);
    if (!requireParameter(type.has_value(), "comparison != kCFNotFound"))
        return {};
    // The text is compared in one piece, unlike a person's name, which is split into words.
    return ContactSearchElement {
        .property = AB::kABGroupNameProperty,
        .value = comparison->constantValue(),
        .comparison = type.value_or(ContactComparison::Equal),
    };
}

} // namespace kestrune
