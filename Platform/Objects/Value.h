#pragma once

#include "Platform/Objects/Array.h"
#include "Platform/Objects/Boxed.h"
#include "Platform/Objects/Dictionary.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <concepts>
#include <iosfwd>
#include <memory>
#include <optional>
#include <variant>

namespace kestrune {

/// Anything that a parameter can hold or that can flow between two actions.
///
/// Scalars are copied. Arrays, dictionaries and objects are shared: a copy of the value is another name for the same
/// thing. Reading never fails. A `to…` function answers an empty or zero result for a value of another kind, so data
/// from a file can be read without a check at each step; an `as…` function says whether the kind was right.
class Value {
public:
    /// Nil is the absence of a value; null is a value that stands for "known to be absent".
    enum class Kind { Nil, Null, Bool, Integer, Real, String, Data, Date, Url, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) { }
    Value(std::same_as<bool> auto flag) : m_content(flag) { }
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T number) : m_content(static_cast<qint64>(number)) { }
    Value(std::floating_point auto number) : m_content(static_cast<double>(number)) { }
    Value(QString text) : m_content(std::move(text)) { }
    Value(const char* utf8) : m_content(QString::fromUtf8(utf8)) { }
    Value(QByteArray data) : m_content(std::move(data)) { }
    Value(QDateTime date) : m_content(std::move(date)) { }
    Value(QUrl url) : m_content(std::move(url)) { }
    Value(Array array) : m_content(std::move(array)) { }
    Value(Dictionary dictionary) : m_content(std::move(dictionary)) { }

    /// A null pointer gives nil.
    template <std::derived_from<Object> T> Value(std::shared_ptr<T> object)
    {
        if (object)
            m_content = std::shared_ptr<Object>(std::move(object));
    }
    template <Boxable T> Value(T content) : Value(std::make_shared<Boxed<T>>(std::move(content))) { }
    template <class T> Value(const std::optional<T>& content) : Value(content ? Value(*content) : Value()) { }

    Value(const Value&) = default;
    Value(Value&&) = default;
    // Only a named value can be assigned to, so that `dictionary[key] = x` does not compile and silently do nothing.
    Value& operator=(const Value&) & = default;
    Value& operator=(Value&&) & = default;

    static Value null();

    Kind kind() const { return static_cast<Kind>(m_content.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isUrl() const { return kind() == Kind::Url; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }

    /// Numbers convert into one another, and a string gives the number it begins with ("YES" and "true" are true).
    bool toBool() const;
    qint64 toInteger() const;
    double toReal() const;

    /// The string itself, or the empty string. `description` gives a text for any kind.
    QString toString() const;
    QByteArray toData() const;
    QDateTime toDate() const;
    QUrl toUrl() const;
    /// The shared container, or a new empty one.
    Array toArray() const;
    Dictionary toDictionary() const;
    /// The strings among `toList`.
    QStringList toStringList() const;
    /// The elements of an array, nothing for nil, and any other value as a list of one.
    QList<Value> toList() const;

    std::optional<QString> asString() const;
    std::optional<Array> asArray() const;
    std::optional<Dictionary> asDictionary() const;

    /// The object if it is a T, else null.
    template <std::derived_from<Object> T> std::shared_ptr<T> as() const
    {
        const auto* object = std::get_if<std::shared_ptr<Object>>(&m_content);
        return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
    }
    /// The boxed content if it is a T.
    template <Boxable T> std::optional<T> as() const
    {
        const auto box = as<Boxed<T>>();
        return box ? std::optional<T>(box->content()) : std::nullopt;
    }
    /// The kind test for objects and boxed types: `value.is<KTVariable>()`, `value.is<Descriptor>()`.
    template <class T> bool is() const { return static_cast<bool>(as<T>()); }

    /// An entry of a dictionary or a property of an object; nil for anything else.
    Value operator[](const QString& key) const;
    Value valueForKeyPath(const KeyPath& path) const;
    /// The dictionary or object behind this value, else null.
    std::shared_ptr<Observable> observable() const;

    /// Whether this is a string, array, dictionary or object with nothing in it. Nil is not empty: it is not there.
    bool isEmpty() const;
    /// Copies arrays and dictionaries at every depth. Objects stay shared.
    Value deepCopy() const;
    /// The text that "%@" stands for.
    QString description() const;

    /// Compares content. Numbers are equal across their three kinds.
    bool operator==(const Value& other) const;
    /// The very same container or object, or an equal scalar of the same kind.
    bool isIdenticalTo(const Value& other) const;

private:
    struct Null {
        bool operator==(const Null&) const = default;
    };

    // In the order of `Kind`.
    std::variant<std::monostate, Null, bool, qint64, double, QString, QByteArray, QDateTime, QUrl, Array, Dictionary,
        std::shared_ptr<Object>>
        m_content;
};

/// For an entry that is to be left out when there is nothing in it.
Value nilIfEmpty(const Value& value);

std::ostream& operator<<(std::ostream& stream, const Value& value);

/// Walks a snapshot, so the array may change during the loop.
class Array::Iterator {
public:
    using value_type = Value;
    using difference_type = qsizetype;

    explicit Iterator(QList<Value> items = {});
    const Value& operator*() const { return m_items.at(m_index); }
    Iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    void operator++(int) { ++m_index; }
    bool operator==(std::default_sentinel_t) const { return m_index == m_items.size(); }

private:
    QList<Value> m_items;
    qsizetype m_index = 0;
};

struct Dictionary::Entry {
    QString key;
    Value value;
};

/// Walks a snapshot, so the dictionary may change during the loop.
class Dictionary::Iterator {
public:
    using value_type = Entry;
    using difference_type = qsizetype;

    explicit Iterator(QList<Entry> entries = {});
    const Entry& operator*() const { return m_entries.at(m_index); }
    Iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    void operator++(int) { ++m_index; }
    bool operator==(std::default_sentinel_t) const { return m_index == m_entries.size(); }

private:
    QList<Entry> m_entries;
    qsizetype m_index = 0;
};

template <class T> Array::Array(const QList<T>& items) : Array(QList<Value>(items.begin(), items.end())) { }
template <class T> Array::Array(const std::vector<T>& items) : Array(QList<Value>(items.begin(), items.end())) { }

template <Boxable T> Value Boxed<T>::valueForKey(const QString& key) const
{
    if constexpr (requires { m_content.valueForKey(key); })
        return m_content.valueForKey(key);
    else
        return {};
}

template <Boxable T> Value Boxed<T>::archivedState() const
{
    if constexpr (requires { m_content.archivedState(); })
        return m_content.archivedState();
    else
        return {};
}

} // namespace kestrune
