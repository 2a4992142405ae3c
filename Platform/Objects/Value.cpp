/*
 * Converts, describes, compares and looks into the content of a value, a variant that holds one
 * kind at a time. Conversions do not report failure: a kind that does not fit gives zero, false or
 * an empty result, while the functions that return an optional tell a missing kind from empty
 * content. Numbers in text are read by the two leading-number helpers. Lookups by key go through
 * observable(), so dictionaries and objects are treated alike.
 */
#include "Platform/Objects/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace kestrune {
namespace {

/// The text from its first digit or minus sign on, which is what `std::from_chars` expects.
QByteArray numberText(const QString& text)
{
    const QByteArray trimmed = text.trimmed().toLatin1();
    // std::from_chars accepts a minus sign but no plus sign.
    return trimmed.startsWith('+') ? trimmed.mid(1) : trimmed;
}

// Reads as far as the digits go: "12 apples" gives 12, and "apples" leaves the 0.
qint64 leadingInteger(const QString& text)
{
    const QByteArray digits = numberText(text);
    qint64 number = 0;
    // A number that is too large is held at the nearest limit, which its sign decides.
    if (std::from_chars(digits.begin(), digits.end(), number).ec == std::errc::result_out_of_range)
        return digits.startsWith('-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return number;
}

// Reads the longest number at the start, so "1.5 m" gives 1.5. Text without one leaves the 0.
double leadingReal(const QString& text)
{
    const QByteArray digits = numberText(text);
    double number = 0;
    std::from_chars(digits.begin(), digits.end(), number);
    // Words such as "information" and "nancy" are not numbers.
    return std::isfinite(number) ? number : 0;
}

// Drops the fraction and holds the result within the range of qint64, because casting a double
// outside that range is undefined.
qint64 truncated(double number)
{
    // The largest qint64 is 2^63 - 1, which a double cannot hold exactly, so the upper test is
    // against 2^63. The lower limit, -2^63, is exact.
    constexpr double limit = 0x1p63;
    if (std::isnan(number))
        return 0;
    if (number >= limit)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::max(number, -limit));
}

// Strings get quotes inside a container, so the text "1" and the number 1 look different there.
// Quotes within the text are not escaped.
QString nestedDescription(const Value& value)
{
    return value.isString() ? u'"' + value.toString() + u'"' : value.description();
}

QString describe(const Array& array)
{
    QStringList items;
    for (const Value& item : array)
        items.append(nestedDescription(item));
    return u'(' + items.join(", ") + u')';
}

QString describe(const Dictionary& dictionary)
{
    QStringList entries;
    for (const auto& [key, value] : dictionary)
        entries.append(key + " = " + nestedDescription(value));
    return u'{' + entries.join("; ") + u'}';
}

// Gives a copy of the content if the variant holds exactly this type; nothing is converted.
template <class T, class Variant> std::optional<T> alternative(const Variant& variant)
{
    const T* content = std::get_if<T>(&variant);
    return content ? std::optional<T>(*content) : std::nullopt;
}

} // namespace

// Differs from a default Value, which is nil: null is a content of its own.
Value Value::null()
{
    Value value;
    value.m_content = Null();
    return value;
}

bool Value::toBool() const
{
    if (!isString())
        return toReal() != 0;
    const QString text = toString().trimmed();
    // "Yes", "true" and "12" are true; "no", "0" and empty text are false. Text is read as an
    // integer here, so "0.5" is false although the real number 0.5 is true.
    return text.startsWith(u'y', Qt::CaseInsensitive) || text.startsWith(u't', Qt::CaseInsensitive)
        || leadingInteger(text) != 0;
}

qint64 Value::toInteger() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_content);
    case Kind::Integer:
        return std::get<qint64>(m_content);
    case Kind::Real:
        return truncated(std::get<double>(m_content));
    case Kind::String:
        return leadingInteger(toString());
    default:
        return 0;
    }
}

double Value::toReal() const
{
    if (isReal())
        return std::get<double>(m_content);
    // Text is parsed as a real to keep its fraction: "2.5" gives 2.5 here but 2 from toInteger().
    return isString() ? leadingReal(toString()) : static_cast<double>(toInteger());
}

// Returns text only for a string. The number 5 gives an empty string here and "5" from
// description().
QString Value::toString() const
{
    return asString().value_or(QString());
}

QByteArray Value::toData() const
{
    return alternative<QByteArray>(m_content).value_or(QByteArray());
}

QDateTime Value::toDate() const
{
    return alternative<QDateTime>(m_content).value_or(QDateTime());
}

QUrl Value::toUrl() const
{
    return alternative<QUrl>(m_content).value_or(QUrl());
}

Array Value::toArray() const
{
    return isArray() ? std::get<Array>(m_content) : Array();
}

Dictionary Value::toDictionary() const
{
    return isDictionary() ? std::get<Dictionary>(m_content) : Dictionary();
}

QStringList Value::toStringList() const
{
    // A single string counts as a list of one.
    if (isString())
        return { toString() };
    return isArray() ? toArray().toStringList() : QStringList();
}

QList<Value> Value::toList() const
{
    if (isArray())
        return toArray().items();
    // Nil gives an empty list, and any other single value a list of one.
    return QList<Value>(isNil() ? 0 : 1, *this);
}

std::optional<QString> Value::asString() const
{
    return alternative<QString>(m_content);
}

std::optional<Array> Value::asArray() const
{
    return alternative<Array>(m_content);
}

std::optional<Dictionary> Value::asDictionary() const
{
    return alternative<Dictionary>(m_content);
}

// Gives nil for a value that has no keys, so lookups can be chained without checking each step.
Value Value::operator[](const QString& key) const
{
    const auto source = observable();
    return source ? source->valueForKey(key) : Value();
}

Value Value::valueForKeyPath(const KeyPath& path) const
{
    const auto source = observable();
    return source ? source->valueForKeyPath(path) : Value();
}

std::shared_ptr<Observable> Value::observable() const
{
    if (isDictionary())
        return std::get<Dictionary>(m_content).observable();
    return isObject() ? std::get<std::shared_ptr<Object>>(m_content) : nullptr;
}

bool Value::isEmpty() const
{
    switch (kind()) {
    case Kind::String:
        return toString().isEmpty();
    case Kind::Array:
        return toArray().isEmpty();
    case Kind::Dictionary:
        return toDictionary().isEmpty();
    case Kind::Object:
        return as<Object>()->isEmpty();
    // Nil, null and numbers do not count as empty, not even 0.
    default:
        return false;
    }
}

Value Value::deepCopy() const
{
    if (isArray())
        return toArray().deepCopy();
    if (isDictionary())
        return toDictionary().deepCopy();
    // Objects are not copied: the result refers to the same one.
    return *this;
}

QString Value::description() const
{
    switch (kind()) {
    case Kind::Nil:
        return "(null)";
    case Kind::Null:
        return "<null>";
    case Kind::Bool:
    case Kind::Integer:
        // Booleans are written as 1 and 0.
        return QString::number(toInteger());
    case Kind::Real:
        // Sixteen digits hide the usual rounding noise: 0.1 + 0.2 is written as 0.3.
        return QString::number(toReal(), 'g', 16);
    case Kind::String:
        return toString();
    case Kind::Data:
        return u'<' + QString::fromLatin1(toData().toHex()) + u'>';
    case Kind::Date:
        // Converted to UTC first, so that the fixed +0000 holds.
        return toDate().toUTC().toString("yyyy-MM-dd HH:mm:ss +0000");
    case Kind::Url:
        return toUrl().toString(QUrl::FullyEncoded);
    case Kind::Array:
        return describe(toArray());
    case Kind::Dictionary:
        return describe(toDictionary());
    case Kind::Object:
        return as<Object>()->description();
    }
    return {};
}

bool Value::operator==(const Value& other) const
{
    // Numbers are equal across kinds, so 1 equals 1.0. Without a real on either side they are
    // compared as integers, since doubles would make 2^53 and 2^53 + 1 equal.
    if (isNumber() && other.isNumber())
        return isReal() || other.isReal() ? toReal() == other.toReal() : toInteger() == other.toInteger();
    // The same object is equal without asking isEqual.
    if (isObject() && other.isObject())
        return isIdenticalTo(other) || as<Object>()->isEqual(*other.as<Object>());
    return m_content == other.m_content;
}

// Stricter than ==: the kinds must match, so 1 and 1.0 are not identical, and objects must be the
// same one.
bool Value::isIdenticalTo(const Value& other) const
{
    if (kind() != other.kind())
        return false;
    if (isArray())
        return toArray().isIdenticalTo(other.toArray());
    if (isDictionary())
        return toDictionary().isIdenticalTo(other.toDictionary());
    return m_content == other.m_content;
}

Value nilIfEmpty(const Value& value)
{
    return value.isEmpty() ? Value() : value;
}

std::ostream& operator<<(std::ostream& stream, const Value& value)
{
    return stream << nestedDescription(value).toStdString();
}

} // namespace kestrune
