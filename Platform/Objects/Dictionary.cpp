#include "Platform/Objects/Value.h"

#include <map>
#include <mutex>

namespace kestrune {

class Dictionary::Storage final : public Observable {
public:
    Value valueForKey(const QString& key) const override
    {
        const std::lock_guard lock(mutex);
        const auto entry = entries.find(key);
        return entry == entries.end() ? Value() : entry->second;
    }

    bool setValueForKey(const QString& key, const Value& value) override
    {
        if (!mayBeObserved())
            return setUnobserved(key, value);
        // Holding the old value here also keeps its destructor from running under the lock.
        const Value oldValue = valueForKey(key);
        // Setting the same container or object again is how an edit made in place is announced.
        const bool isShared = value.isArray() || value.isDictionary() || value.isObject();
        if (!isShared && oldValue.isIdenticalTo(value))
            return true;

        const auto change = changing(key);
        const std::lock_guard lock(mutex);
        if (value.isNil())
            entries.erase(key);
        else
            entries.insert_or_assign(key, value);
        return true;
    }

    /// With no one to tell, the change is made in one step. The old value still dies outside the lock.
    bool setUnobserved(const QString& key, const Value& value)
    {
        Value oldValue;
        const std::lock_guard lock(mutex);
        if (value.isNil()) {
            if (const auto entry = entries.find(key); entry != entries.end()) {
                oldValue = std::move(entry->second);
                entries.erase(entry);
            }
        } else if (const auto [entry, isNew] = entries.try_emplace(key, value); !isNew) {
            oldValue = std::exchange(entry->second, value);
        }
        return true;
    }

    /// False, and nothing added, while someone may have to be told.
    bool addUnobserved(const Storage& other)
    {
        if (mayBeObserved())
            return false;
        std::map<QString, Value> added;
        {
            const std::lock_guard lock(other.mutex);
            added = other.entries;
        }
        // What is replaced ends up in `added`, and so dies outside the lock.
        const std::lock_guard lock(mutex);
        if (entries.empty()) {
            entries.swap(added);
            return true;
        }
        for (auto& [key, value] : added) {
            if (const auto [entry, isNew] = entries.try_emplace(key, value); !isNew)
                std::swap(entry->second, value);
        }
        return true;
    }

    mutable std::mutex mutex;
    std::map<QString, Value> entries;
};

Dictionary::Iterator::Iterator(QList<Entry> entries) : m_entries(std::move(entries)) { }

Dictionary::Dictionary() : m_storage(std::make_shared<Storage>()) { }

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary()
{
    for (const auto& [key, value] : entries) {
        if (!value.isNil())
            m_storage->entries.insert_or_assign(key, value);
    }
}

qsizetype Dictionary::size() const
{
    const std::lock_guard lock(m_storage->mutex);
    return std::ssize(m_storage->entries);
}

bool Dictionary::containsKey(const QString& key) const
{
    return !(*this)[key].isNil();
}

Value Dictionary::operator[](const QString& key) const
{
    return m_storage->valueForKey(key);
}

Value Dictionary::value(const QString& key, const Value& fallback) const
{
    const Value value = (*this)[key];
    return value.isNil() ? fallback : value;
}

QStringList Dictionary::keys() const
{
    QStringList keys;
    for (const Entry& entry : *this)
        keys.append(entry.key);
    return keys;
}

QList<Value> Dictionary::values() const
{
    QList<Value> values;
    for (const Entry& entry : *this)
        values.append(entry.value);
    return values;
}

Dictionary::Iterator Dictionary::begin() const
{
    QList<Entry> snapshot;
    const std::lock_guard lock(m_storage->mutex);
    snapshot.reserve(std::ssize(m_storage->entries));
    for (const auto& [key, value] : m_storage->entries)
        snapshot.append({ key, value });
    return Iterator(std::move(snapshot));
}

void Dictionary::set(const QString& key, const Value& value)
{
    // An observer may drop the last other reference to this dictionary.
    const auto storage = m_storage;
    storage->setValueForKey(key, value);
}

void Dictionary::remove(const QString& key)
{
    set(key, {});
}

void Dictionary::addEntries(const Dictionary& other)
{
    if (m_storage->addUnobserved(*other.m_storage))
        return;
    for (const auto& [key, value] : other)
        set(key, value);
}

Dictionary Dictionary::ensureDictionary(const QString& key)
{
    if (const auto existing = (*this)[key].asDictionary())
        return *existing;
    Dictionary added;
    set(key, added);
    return added;
}

void Dictionary::clear()
{
    for (const Entry& entry : *this)
        remove(entry.key);
}

Dictionary Dictionary::copy() const
{
    Dictionary copy;
    const std::lock_guard lock(m_storage->mutex);
    copy.m_storage->entries = m_storage->entries;
    return copy;
}

Dictionary Dictionary::deepCopy() const
{
    Dictionary copy = this->copy();
    for (auto& [key, value] : copy.m_storage->entries)
        value = value.deepCopy();
    return copy;
}

bool Dictionary::operator==(const Dictionary& other) const
{
    return isIdenticalTo(other) || copy().m_storage->entries == other.copy().m_storage->entries;
}

Subscription Dictionary::observe(const KeyPath& path, ChangeHandler handler, ObservingOptions options) const
{
    return m_storage->observe(path, std::move(handler), options);
}

std::shared_ptr<Observable> Dictionary::observable() const
{
    return m_storage;
}

} // namespace kestrune
