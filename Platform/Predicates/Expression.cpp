/*
 * Finds the value of one side of a comparison, or writes that side as text. A key path is split
 * once, when the expression is made, and `evaluate` feeds the result of each key into the next.
 * `valueForKey` does one such step and calls itself for the elements of an array.
 */
#include "Platform/Predicates/Expression.h"

#include "Platform/System/Files.h"

namespace kestrune {
namespace {

Value valueForKey(const Value& object, const QString& key)
{
    // Tested before arrays are spread, so that it counts the array itself. Nil and null give 0,
    // any other single value 1.
    if (key == u"@count")
        return object.isNull() ? 0 : object.toList().size();
    if (object.isUrl() && key == u"absoluteString")
        return object.toUrl().toString(QUrl::FullyEncoded);
    if (object.isString() && key == u"lastPathComponent")
        return Files::lastComponent(object.toString());
    if (!object.isArray())
        return object[key];

    // An element without the value keeps its place, so that ALL does not pass over it.
    Array values;
    for (const Value& element : object.toList()) {
        const Value value = valueForKey(element, key);
        // Arrays found in the elements are joined one level deep: elements that give [a, b],
        // nothing and c become [a, b, null, c].
        values.appendAll(value.isArray() ? value.toArray() : Array { value.isNil() ? Value::null() : value });
    }
    return values;
}

QString formatConstant(const Value& value)
{
    if (value.isNil() || value.isNull())
        return "nil";
    // Backslashes are doubled first; otherwise those put before the quotes would be doubled too.
    if (value.isString())
        return u'"' + value.toString().replace("\\", "\\\\").replace("\"", "\\\"") + u'"';
    if (value.isDate())
        return "DATE(" + value.toDate().toUTC().toString(Qt::ISODate) + u')';
    if (!value.isArray() && !value.isDictionary())
        return value.description();

    // At most one of the two loops adds anything, as a value of the other kind reads as an empty
    // container.
    QStringList parts;
    for (const Value& element : value.toArray())
        parts.append(formatConstant(element));
    for (const auto& [key, entry] : value.toDictionary())
        parts.append(key + ": " + formatConstant(entry));
    return u'{' + parts.join(", ") + u'}';
}

} // namespace

Expression Expression::forConstant(const Value& value)
{
    Expression expression;
    // Containers are shared between values, so without the copy a later change by the caller would
    // alter the expression.
    expression.m_constant = value.deepCopy();
    return expression;
}

Expression Expression::forKeyPath(const QString& keyPath)
{
    Expression expression;
    expression.m_kind = Kind::KeyPath;
    expression.m_keys = keyPath.split(u'.');
    return expression;
}

Expression Expression::forAnyKey()
{
    Expression expression;
    expression.m_kind = Kind::AnyKey;
    return expression;
}

Value Expression::evaluate(const Value& object) const
{
    if (m_kind == Kind::Constant)
        return m_constant;
    if (m_kind == Kind::AnyKey)
        return Array(object.toDictionary().values());
    Value value = object;
    for (const QString& key : m_keys)
        value = valueForKey(value, key);
    return value;
}

QString Expression::format() const
{
    if (m_kind == Kind::Constant)
        return formatConstant(m_constant);
    return m_kind == Kind::KeyPath ? keyPath() : QString("ANYKEY");
}

} // namespace kestrune
