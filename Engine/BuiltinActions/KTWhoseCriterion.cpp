/*
 * Turns one stored criteria row into pieces of script text. fromSettings checks the property
 * first, then settles the type, checks the qualifier against that type and lets writeValue convert
 * the value, so each step relies on the one before it. A row that fails gives no object but an
 * error that names the refused part. The finished criterion is then asked for a comparison, a date
 * condition or a membership condition, depending on its type. The qualifiers and size units come
 * from KTWhoseViewItem, so the editor and the script use the same tables.
 */
#include "Engine/BuiltinActions/KTWhoseCriterion.h"

#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Language/Vocabulary.h"
#include "Platform/System/Clock.h"

#include <QRegularExpression>

namespace kestrune {

namespace {

// A condition names its property twice, so its places are numbered: %1$@ is the property and %2$ld
// the offset in seconds. "this week" reaches from midnight 7 days ago to the end of today, which
// makes 8 calendar days.
struct DateQualifier {
    const char* qualifier;
    const char* condition;
    /// Whether the condition compares with the row's own date, which it then takes after each property.
    bool takesOffset;
};

/// Every range includes today and ends at the end of a day. The offset moves the start of today to the start of the
/// row's day.
constexpr DateQualifier dateQualifiers[] = {
    { "today", "%1$@ is greater than or equal to currentDate and %1$@ < (currentDate + 24 * hours)", false },
    { "since yesterday",
        "%1$@ is greater than or equal to (currentDate - 1 * days) and %1$@ < (currentDate + 24 * hours)", false },
    { "this week", "%1$@ is greater than or equal to (currentDate - 7 * days) and %1$@ < (currentDate + 24 * hours)",
        false },
    { "next week", "%1$@ is greater than or equal to currentDate and %1$@ < (currentDate + 7 * days + 24 * hours)",
        false },
    { "within last 2 weeks",
        "%1$@ is greater than or equal to (currentDate - 14 * days) and %1$@ < (currentDate + 24 * hours)", false },
    { "this month", "%1$@ is greater than or equal to (currentDate - 30 * days) and %1$@ < (currentDate + 24 * hours)",
        false },
    { "next month", "%1$@ is greater than or equal to currentDate and %1$@ < (currentDate + 30 * days + 24 * hours)",
        false },
    { "within last 2 months",
        "%1$@ is greater than or equal to (currentDate - 60 * days) and %1$@ < (currentDate + 24 * hours)", false },
    { "is equal to",
        "%1$@ is greater than or equal to (currentDate + %2$ld) and %1$@ < (currentDate + %2$ld + 24 * hours)", true },
    { "before", "%1$@ < (currentDate - 1 + %2$ld)", true },
    { "after", "%1$@ > (currentDate + 24 * hours + %2$ld)", true },
};

Error refusal(const QString& what, const Value& value)
{
    return KTErrorWithMessage(KTLocalized("The criterion cannot be used: %@ \\U201C%@\\U201D is not valid.", what,
        value.isNil() ? QString() : value.description()));
}

/// A whole number of bytes, stars or units is written without a decimal point.
QString decimal(double number)
{
    // Below 1e15 a whole double is exact and fits a qint64, so the cast loses nothing.
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    // Six places are always written first, so the zeros removed stand after the point: 2.5 goes
    // from "2.500000" to "2.5", and 1e15 keeps its own zeros. Anything that rounds to nothing in
    // six places becomes "0".
    return QString::number(number, 'f', 6).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
}

std::optional<double> numberIn(const Value& value)
{
    if (value.isInteger() || value.isReal())
        return value.toReal();
    // Stored text counts as a number too, with blanks around it ignored. "inf" and "nan" also
    // parse as doubles, hence the test for a finite result. An empty text gives nothing.
    bool isNumber = false;
    const double number = value.toString().trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<Dictionary> propertyNamed(const Array& properties, const QString& name)
{
    for (const Value& property : properties) {
        if (property["KTName"] == name)
            return property.asDictionary();
    }
    return std::nullopt;
}

/// The qualifiers of the type, or of every type but dates when the type is not known.
QStringList qualifiersFor(const QString& type)
{
    // When the table is empty, the list is empty too, and fromSettings then refuses every row at
    // its qualifier.
    const Dictionary table = KTWhoseViewItem::_qualifiers();
    if (table.containsKey(type))
        return table[type].toStringList();
    QStringList all;
    for (const auto& [key, qualifiers] : table) {
        if (key != u"date")
            all += qualifiers.toStringList();
    }
    return all;
}

/// The whole days between the start of today and the start of the date's day, as seconds on the clock. Both ends
/// are midnights, so the comparison does not depend on the hour of the run.
qint64 offsetOfDay(const Value& value)
{
    // A value that is no valid date counts as today, so "is equal to" then tests for today.
    if (!value.isDate() || !value.toDate().isValid())
        return 0;
    const auto clock = Clock::current();
    const QDate today = clock->now().toTimeZone(clock->timeZone()).date();
    // Calendar days are counted in the clock's time zone, not elapsed hours. If today is 10 May,
    // any time on 13 May gives 3 * 86400 = 259200, and any time on 9 May gives -86400.
    return today.daysTo(value.toDate().toTimeZone(clock->timeZone()).date()) * 24 * 3600;
}

} // namespace

std::optional<KTWhoseCriterion> KTWhoseCriterion::fromSettings(
    const Value& settings, const Array& properties, Error* error)
{
    KTWhoseCriterion criterion;
    criterion.m_property = settings["property"].toString();
    const auto property = propertyNamed(properties, criterion.m_property);
    // Being listed among the element's properties relaxes only the test for reserved words; the
    // name must still have the shape of a term, because it is written into the script without
    // quotes.
    criterion.m_isKnownProperty = property.has_value();
    // The application's own terms may hold words of the language, as "first name" and "end date" do.
    if (criterion.m_isKnownProperty ? !isTerm(criterion.m_property) : !isPlainTerm(criterion.m_property)) {
        reportError(error, refusal(KTLocalized("the property"), settings["property"]));
        return std::nullopt;
    }

    // The element's definition wins over the stored type, so a row saved under an older type is
    // checked by the current one. The stored type serves only when the property is unknown or has
    // no type.
    const QString ownType = property ? (*property)["KTType"].toString() : QString();
    criterion.m_type = ownType.isEmpty() ? settings["type"].toString() : ownType;

    criterion.m_qualifier = settings["qualifier"].toString();
    if (!qualifiersFor(criterion.m_type).contains(criterion.m_qualifier)) {
        reportError(error, refusal(KTLocalized("the qualifier"), settings["qualifier"]));
        return std::nullopt;
    }

    // The list mark counts only for the type "string"; on other types it is ignored and comparison
    // writes the plain form.
    criterion.m_isList = criterion.m_type == u"string" && property && (*property)["KTIsList"].toBool();
    criterion.m_value = settings["value"];
    // Must follow the type and the value, since writeValue branches on m_type and reads m_value.
    if (!criterion.writeValue(settings, property ? Value(*property) : Value(), error))
        return std::nullopt;
    return criterion;
}

// Fills m_writtenValue in the form that the type calls for and returns false, with the error
// reported, when the value does not fit. Numbers, booleans and enumerators go into the script
// bare, so each is parsed or matched against known names. Other values are quoted and cannot fail.
bool KTWhoseCriterion::writeValue(const Value& settings, const Value& property, Error* error)
{
    const auto refuse = [&] {
        reportError(error, refusal(KTLocalized("the value"), m_value));
        return false;
    };

    if (m_type == u"number" || m_type == u"data size" || m_type == u"rating") {
        std::optional<double> number = numberIn(m_value);
        if (!number)
            return refuse();
        // Stars are rounded to whole ones and scaled by 20: 4 becomes 80, and 3.5 rounds to 4 and
        // becomes 80 as well.
        if (m_type == u"rating")
            number = std::trunc(*number + 0.5) * 20;
        if (m_type == u"data size") {
            const QString unit = settings["sizeValue"].toString();
            // A row without a unit counts in bytes, while a unit outside the table is refused. 1.5
            // with "KB" gives 1536.
            const auto bytes = unit.isEmpty() ? std::optional<qint64>(1) : KTWhoseViewItem::bytesInSizeUnit(unit);
            if (!bytes) {
                reportError(error, refusal(KTLocalized("the unit"), settings["sizeValue"]));
                return false;
            }
            number = std::round(*number * double(*bytes));
        }
        m_writtenValue = decimal(*number);
    } else if (m_type == u"boolean") {
        // Only the exact lower-case words pass as text, because they are written unquoted; "True"
        // or "1" is refused.
        const QString text = m_value.isBool() ? (m_value.toBool() ? "true" : "false") : m_value.toString();
        if (text != u"true" && text != u"false")
            return refuse();
        m_writtenValue = text;
    } else if (m_type == u"enumeration") {
        // The name must be one of the property's own enumerators and also a term, as it is written
        // without quotes.
        if (!property["enumeration"].toStringList().contains(m_value.toString()) || !isTerm(m_value.toString()))
            return refuse();
        m_writtenValue = m_value.toString();
    } else if (!isDate()) {
        // Strings, containers and types not named above end up here. A date leaves m_writtenValue
        // empty, because dateCondition works from m_value itself.
        m_writtenValue = quotedValue();
    }
    return true;
}

QString KTWhoseCriterion::comparison(const QString& property) const
{
    if (!m_isList)
        return formatString("%@ %@ %@", property, m_qualifier, m_writtenValue);
    // A negative qualifier on a list is tested by collecting the items that meet its opposite and
    // asking for none. With "is not" and "sea", the property keywords gives ((keywords) whose it
    // is "sea") is {}, while "contains" gives ((keywords) whose it contains "sea") is not {}.
    static const QHash<QString, QString> opposites { { "is not", "is" }, { "does not contain", "contains" } };
    const auto opposite = opposites.constFind(m_qualifier);
    const bool isNegative = opposite != opposites.cend();
    return formatString("((%@) whose it %@ %@) %@", property, isNegative ? *opposite : m_qualifier, m_writtenValue,
        isNegative ? "is {}" : "is not {}");
}

bool KTWhoseCriterion::isContainer() const
{
    return m_type == u"container";
}

bool KTWhoseCriterion::hasEmptyValue() const
{
    // A number 0 or a boolean false is a value, not an empty one.
    return m_value.isNil() || (m_value.isString() && m_value.toString().isEmpty());
}

std::optional<QString> KTWhoseCriterion::dateCondition(const QString& property) const
{
    // The first matching qualifier decides. The offset is worked out and passed only for the
    // conditions that have a place for it; a qualifier outside the table yields no condition.
    for (const DateQualifier& date : dateQualifiers) {
        if (m_qualifier == QLatin1String(date.qualifier))
            return date.takesOffset ? formatString(date.condition, property, offsetOfDay(m_value))
                                    : formatString(date.condition, property);
    }
    return std::nullopt;
}

QString KTWhoseCriterion::membershipCondition(const QString& item, const QString& className) const
{
    // The property stands here as a bare class name, which relies on the check in fromSettings,
    // while the container's name is always quoted.
    return formatString("%@ is in (every %@ of %@ %@)", item, className, m_property, quotedValue());
}

bool KTWhoseCriterion::isAnsweredByClass(const QString& application, const QString& className) const
{
    // An application that cannot be reached counts as answering the property, just as an unknown
    // class does.
    const auto connection = ScriptingApplication::withName(application);
    if (!connection)
        return true;
    const ScriptingDictionary& dictionary = connection->dictionary();
    const ScriptingDictionary::Class* known = dictionary.classNamed(className);
    if (!known)
        return true;
    // Up the classes, each once.
    QSet<const ScriptingDictionary::Class*> seen;
    // The set ends the walk if classes inherit from each other in a circle; otherwise it ends at a
    // parent that the dictionary does not know. Names are compared without regard to case.
    for (const auto* next = known; next && !seen.contains(next); next = dictionary.classNamed(next->inherits)) {
        seen.insert(next);
        if (std::ranges::any_of(next->properties, [&](const ScriptingDictionary::Term& term) {
                return term.name.compare(m_property, Qt::CaseInsensitive) == 0;
            }))
            return true;
    }
    return false;
}

bool KTWhoseCriterion::isTerm(const QString& text)
{
    // "first name" and "track 2" match. A leading digit, two blanks in a row, a hyphen, an
    // accented letter or an empty text does not.
    static const QRegularExpression words("^[A-Za-z][A-Za-z0-9]*( [A-Za-z0-9]+)*$");
    return words.match(text).hasMatch();
}

bool KTWhoseCriterion::isPlainTerm(const QString& text)
{
    // Each word is looked up in lower case, so "End Date" is judged as "end" and "date". One
    // reserved word is enough to reject the whole term.
    return isTerm(text) && std::ranges::none_of(text.split(u' '), [](const QString& word) {
        return script::isReservedWord(word.toLower());
    });
}

QString KTWhoseCriterion::quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; done later, they would double the ones that the other replacements
    // add. Line breaks become \n and \r, so the literal stays on one line of script.
    escaped.replace(u'\\', "\\\\").replace(u'"', "\\\"").replace(u'\n', "\\n").replace(u'\r', "\\r");
    return u'"' + escaped + u'"';
}

} // namespace kestrune
