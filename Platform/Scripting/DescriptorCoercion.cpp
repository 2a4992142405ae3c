/*
 * Converts descriptors to other types, to C++ values, and to and from Values. `coercedTo` is the
 * centre: it returns a value of the wanted type as it is, unwraps lists, and leaves the rest to
 * the helpers. These read their source through `stringValue`, `booleanValue` and the like, which
 * may call `coercedTo` again. A helper must therefore ask a source for text or for the type it
 * already has, or the calls would go round without end. Dates are read and shown in the zone of
 * the current Clock unless their text names another.
 */
#include "Platform/Scripting/DescriptorContent.h"
#include "Platform/System/Clock.h"
#include "Platform/System/FileNames.h"

#include <QLocale>

#include <cmath>

// Descriptors as other descriptors, as C++ values and as Values.

namespace kestrune {

namespace {

using Coerced = std::optional<Descriptor>;

/// The first is the one that dates are written in.
constexpr const char* dateFormats[]
    = { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "MMMM d, yyyy", "d MMMM yyyy" };

QString realText(double number)
{
    // 3 gives "3.0", which reads back as a real and not as an integer. From 1e15 on the shortest
    // form takes over, as in "1e+15".
    if (std::trunc(number) == number && std::abs(number) < 1e15)
        return QString::number(number, 'f', 1);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

Coerced toNumber(const Descriptor& source)
{
    if (source.isNumber())
        return source;
    if (source.type() == DescriptorType::Boolean)
        return Descriptor::integer(source.booleanValue());
    const auto string = source.isString() ? source.stringValue() : std::nullopt;
    if (!string)
        return std::nullopt;

    const QString text = string->trimmed();
    bool isValid = false;
    // Whole numbers are tried first so that "42" becomes an integer. Digits too many for 64 bits,
    // such as "9223372036854775808", fail here and become a real.
    if (const qint64 whole = text.toLongLong(&isValid); isValid)
        return Descriptor::integer(whole);
    const double number = text.toDouble(&isValid);
    return isValid && std::isfinite(number) ? Coerced(Descriptor::real(number)) : std::nullopt;
}

Coerced toInteger(const Descriptor& source)
{
    Coerced number = toNumber(source);
    if (!number || number->type() == DescriptorType::Integer)
        return number;
    const double rounded = std::round(number->realValue());
    // 2^63 is one more than the largest `qint64`, hence the strict comparison; casting a double
    // that does not fit is undefined. NaN compares false and gives nothing. Halves were rounded
    // away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::abs(rounded) < 0x1p63 ? Coerced(Descriptor::integer(static_cast<qint64>(rounded))) : std::nullopt;
}

Coerced toReal(const Descriptor& source)
{
    Coerced number = toNumber(source);
    if (!number || number->type() == DescriptorType::Real)
        return number;
    return Descriptor::real(static_cast<double>(number->integerValue()));
}

Coerced toBoolean(const Descriptor& source)
{
    // Goes by the text, so the integer 1 is true while the real 1.0, written "1.0", gives nothing.
    // A value without text becomes the empty string and matches neither set of words.
    const QString text = source.stringValue().value_or(QString()).toLower();
    if (text == u"true" || text == u"yes" || text == u"1")
        return Descriptor::boolean(true);
    if (text == u"false" || text == u"no" || text == u"0")
        return Descriptor::boolean(false);
    return std::nullopt;
}

Coerced toDate(const Descriptor& source)
{
    if (!source.isString())
        return std::nullopt;
    const QString text = source.stringValue()->trimmed();
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    for (const char* format : dateFormats) {
        if (!date.isValid())
            date = QLocale::c().toDateTime(text, QLatin1String(format));
    }
    if (!date.isValid())
        return std::nullopt;
    // A text with no zone was read as local time. This keeps its hour and minute but places them
    // in the Clock's zone; a text with "Z" or an offset keeps its own.
    if (date.timeSpec() == Qt::LocalTime)
        date.setTimeZone(Clock::current()->timeZone());
    return Descriptor::date(date);
}

/// Empty for a value that names no place.
QString pathIn(const Descriptor& source)
{
    const auto string = source.isString() ? source.stringValue() : std::nullopt;
    return string ? *string : source.filePath();
}

Descriptor fromValueWithin(const Value& value, int levels);

Descriptor fromObject(const Value& value, int levels)
{
    const auto descriptor = value.as<Descriptor>();
    if (!descriptor)
        return Descriptor::text(value.description());
    // A descriptor brings its own depth, which must fit in the levels left: with 3 left, one of
    // depth 4 becomes the missing value.
    return descriptor->depth() <= levels ? *descriptor : Descriptor::missingValue();
}

Descriptor fromValueWithin(const Value& value, int levels)
{
    // `levels` counts the containers that may still be opened. Starting from 200, the 201st array
    // in a chain of nested arrays meets 0 and becomes the missing value.
    if (levels == 0 && (value.isArray() || value.isDictionary()))
        return Descriptor::missingValue();

    switch (value.kind()) {
    case Value::Kind::Nil:
        return {};
    case Value::Kind::Null:
        return Descriptor::missingValue();
    case Value::Kind::Bool:
        return Descriptor::boolean(value.toBool());
    case Value::Kind::Integer:
        return Descriptor::integer(value.toInteger());
    case Value::Kind::Real:
        return Descriptor::real(value.toReal());
    case Value::Kind::String:
        return Descriptor::text(value.toString());
    case Value::Kind::Data:
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): raw data reads as itself, whatever its bytes
        return *Descriptor::fromData(DescriptorType::Data, value.toData());
    case Value::Kind::Date:
        return Descriptor::date(value.toDate());
    case Value::Kind::Url:
        if (value.toUrl().isLocalFile())
            return Descriptor::file(value.toUrl().toLocalFile());
        return Descriptor::text(value.toUrl().toString(QUrl::FullyEncoded));
    case Value::Kind::Array: {
        Descriptor list = Descriptor::list();
        for (const Value& element : value.toArray())
            list.append(fromValueWithin(element, levels - 1));
        return list;
    }
    case Value::Kind::Dictionary: {
        Descriptor record = Descriptor::record();
        // Keys become names and not keywords, so a field set by keyword that went out through
        // `toValue` comes back as a named one.
        for (const auto& [key, element] : value.toDictionary())
            record.setDescriptorForName(key, fromValueWithin(element, levels - 1));
        return record;
    }
    case Value::Kind::Object:
        break;
    }
    return fromObject(value, levels);
}

} // namespace

std::optional<Descriptor> Descriptor::coercedTo(FourCharCode wanted) const
{
    if (wanted == type())
        return *this;
    if (wanted == DescriptorType::List)
        return list(isRecord() ? items() : toList());
    if (isList()) {
        if (wanted == DescriptorType::Record && isEmpty())
            return record();
        // Each step goes one list deeper: a list holding a list holding "5" becomes the integer 5.
        // An empty or longer list has no single item to stand for it.
        const auto item = numberOfItems() == 1 ? descriptorAtIndex(1) : std::nullopt;
        return item ? item->coercedTo(wanted) : std::nullopt;
    }

    switch (wanted.value) {
    case DescriptorType::Text.value:
    case DescriptorType::PlainText.value: {
        const auto string = stringValue();
        return string ? Coerced(make(wanted, *string)) : std::nullopt;
    }
    case DescriptorType::Boolean.value:
        return toBoolean(*this);
    case DescriptorType::Integer.value:
        return toInteger(*this);
    case DescriptorType::Real.value:
        return toReal(*this);
    case ClassCode::Number.value:
        // `Number` asks for either kind, so an integer stays an integer and a real stays a real.
        return toNumber(*this);
    case DescriptorType::Date.value:
        return toDate(*this);
    case DescriptorType::Alias.value:
        return alias(pathIn(*this));
    case DescriptorType::File.value:
        // Tested here because `file` accepts an empty path and would give a file that names no
        // place.
        return pathIn(*this).isEmpty() ? std::nullopt : Coerced(file(pathIn(*this)));
    default:
        return std::nullopt;
    }
}

std::optional<QString> Descriptor::stringValue() const
{
    if (const auto* string = payload<QString>())
        return *string;
    // Comes before the next test, since the missing value holds a code as well and would otherwise
    // be shown as one.
    if (isMissingValue())
        return "missing value";
    if (const auto* code = payload<CodeWithTerm>())
        return code->term.isEmpty() ? code->code.toString() : code->term;

    switch (type().value) {
    case DescriptorType::Boolean.value:
        return booleanValue() ? "true" : "false";
    case DescriptorType::Integer.value:
        return QString::number(integerValue());
    case DescriptorType::Real.value:
        return realText(realValue());
    case DescriptorType::Date.value:
        return QLocale::c().toString(dateValue(), QLatin1String(dateFormats[0]));
    default:
        const auto item = isList() && numberOfItems() == 1 ? descriptorAtIndex(1) : std::nullopt;
        return item ? item->stringValue() : std::nullopt;
    }
}

bool Descriptor::booleanValue() const
{
    const Coerced flag = coercedTo(DescriptorType::Boolean);
    // False can also mean that the coercion failed; ask `coercedTo` to tell the two apart. After a
    // success the payload has the type asked for, so it can be read directly.
    return flag && *flag->payload<bool>();
}

qint64 Descriptor::integerValue() const
{
    const Coerced number = coercedTo(DescriptorType::Integer);
    return number ? *number->payload<qint64>() : 0;
}

double Descriptor::realValue() const
{
    const Coerced number = coercedTo(DescriptorType::Real);
    return number ? *number->payload<double>() : 0;
}

QDateTime Descriptor::dateValue() const
{
    const Coerced date = coercedTo(DescriptorType::Date);
    return date ? QDateTime::fromMSecsSinceEpoch(*date->payload<qint64>(), Clock::current()->timeZone()) : QDateTime();
}

Descriptor Descriptor::fromValue(const Value& value)
{
    return fromValueWithin(value, maximumDepth);
}

Value Descriptor::toValue() const
{
    switch (type().value) {
    case DescriptorType::Null.value:
        return {};
    case DescriptorType::Boolean.value:
        return booleanValue();
    case DescriptorType::Integer.value:
        return integerValue();
    case DescriptorType::Real.value:
        return realValue();
    case DescriptorType::Text.value:
    case DescriptorType::PlainText.value:
    case DescriptorType::Alias.value:
        return *payload<QString>();
    case DescriptorType::File.value:
        return FileNames::urlForPath(filePath());
    case DescriptorType::Date.value:
        return dateValue();
    case DescriptorType::Data.value:
        return data();
    case DescriptorType::List.value: {
        Array array;
        // A null item goes out as null, which `fromValue` turns into the missing value and not
        // into the null descriptor.
        for (const Descriptor& item : *payload<QList<Descriptor>>())
            array.append(item.isNull() ? Value::null() : item.toValue());
        return array;
    }
    case DescriptorType::Record.value: {
        Dictionary dictionary;
        for (const Field& field : *payload<QList<Field>>())
            dictionary.set(field.keyword ? field.keyword.toString() : field.name, field.value.toValue());
        return dictionary;
    }
    default:
        // What has no Value of its own travels as the descriptor itself, which `fromObject` takes
        // out again.
        return isMissingValue() ? Value::null() : Value(*this);
    }
}

} // namespace kestrune
