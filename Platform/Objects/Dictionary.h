#pragma once

#include "Platform/Objects/Observable.h"

#include <initializer_list>
#include <iterator>
#include <memory>

namespace kestrune {

/// A reference to values under string keys, kept in the order of the keys. Copies of a Dictionary are the same
/// dictionary, and an edit through one is seen and observed through all; `copy` and `deepCopy` make another.
///
/// Each operation is safe on any thread. Include Value.h to use it.
class Dictionary {
public:
    struct Entry;
    class Iterator;

    Dictionary();
    /// Entries whose value is nil are left out.
    Dictionary(std::initializer_list<Entry> entries);
    // There is no moved-from state: a Dictionary always refers to a dictionary.
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    bool containsKey(const QString& key) const;
    /// Nil when the key is absent.
    Value operator[](const QString& key) const;
    Value value(const QString& key, const Value& fallback) const;
    QStringList keys() const;
    QList<Value> values() const;
    /// For `for (const auto& [key, value] : dictionary)`.
    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

    /// Nil removes the key. Observers are not told of a scalar that is set to what it already is.
    void set(const QString& key, const Value& value);
    void remove(const QString& key);
    /// Sets every entry of `other`, sharing its values.
    void addEntries(const Dictionary& other);
    /// The dictionary under the key; an empty one is stored first when there is none.
    Dictionary ensureDictionary(const QString& key);
    void clear();

    Dictionary copy() const;
    Dictionary deepCopy() const;

    bool operator==(const Dictionary& other) const;
    bool isIdenticalTo(const Dictionary& other) const { return m_storage == other.m_storage; }

    /// See `Observable::observe`.
    Subscription observe(const KeyPath& path, ChangeHandler handler, ObservingOptions options = {}) const;
    std::shared_ptr<Observable> observable() const;

private:
    class Storage;
    std::shared_ptr<Storage> m_storage;
};

} // namespace kestrune
