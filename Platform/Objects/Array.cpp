/*
 * Keeps a list of values and its mutex in one shared storage. Short reads finish under the lock,
 * while joining, searching and comparing work on the snapshot that `items` gives. Changes move or
 * swap values under the lock and leave the destruction of old ones until after it.
 */
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

// A value that leaves the list is destroyed, and values are compared, only after the lock is released: both can run
// an object's own code.
struct Array::Storage {
    std::mutex mutex;
    QList<Value> items;
};

Array::Iterator::Iterator(QList<Value> items) : m_items(std::move(items)) { }

Array::Array() : m_storage(std::make_shared<Storage>()) { }

Array::Array(std::initializer_list<Value> items) : Array(QList<Value>(items)) { }

Array::Array(QList<Value> items) : Array()
{
    // Nil is dropped here, since these items do not pass through `append`.
    items.removeIf([](const Value& item) { return item.isNil(); });
    m_storage->items = std::move(items);
}

qsizetype Array::size() const
{
    const std::lock_guard lock(m_storage->mutex);
    return m_storage->items.size();
}

Value Array::operator[](qsizetype index) const
{
    const std::lock_guard lock(m_storage->mutex);
    return m_storage->items.value(index);
}

Value Array::firstObject() const
{
    return (*this)[0];
}

Value Array::lastObject() const
{
    const std::lock_guard lock(m_storage->mutex);
    // For an empty list this asks for index -1, which `value` answers with a default Value.
    return m_storage->items.value(m_storage->items.size() - 1);
}

qsizetype Array::indexOf(const Value& value) const
{
    return items().indexOf(value);
}

QList<Value> Array::items() const
{
    const std::lock_guard lock(m_storage->mutex);
    return m_storage->items;
}

QStringList Array::toStringList() const
{
    QStringList strings;
    for (const Value& item : *this) {
        if (item.isString())
            strings.append(item.toString());
    }
    return strings;
}

QString Array::join(const QString& separator) const
{
    QStringList descriptions;
    for (const Value& item : *this)
        descriptions.append(item.description());
    return descriptions.join(separator);
}

Array::Iterator Array::begin() const
{
    // The iterator owns a snapshot, so a loop may change this array and still walk the old
    // elements.
    return Iterator(items());
}

void Array::append(Value value)
{
    if (value.isNil())
        return;
    const std::lock_guard lock(m_storage->mutex);
    m_storage->items.append(std::move(value));
}

void Array::appendAll(const Array& other)
{
    // Taken before the lock: the mutex is not recursive, and `other` may be this same list.
    const QList<Value> additions = other.items();
    const std::lock_guard lock(m_storage->mutex);
    m_storage->items.append(additions);
}

void Array::insert(qsizetype index, Value value)
{
    std::unique_lock lock(m_storage->mutex);
    const bool isInRange = index >= 0 && index <= m_storage->items.size();
    if (isInRange && !value.isNil())
        m_storage->items.insert(index, std::move(value));
    // The assertion handler may throw or use this array, so the lock must be gone before the check
    // is reported.
    lock.unlock();
    requireParameter(isInRange, "index <= size()");
}

void Array::replace(qsizetype index, Value value)
{
    // Keeps the old element alive until after the unlock.
    Value replaced;
    std::unique_lock lock(m_storage->mutex);
    const bool isInRange = index >= 0 && index < m_storage->items.size();
    if (isInRange && !value.isNil())
        replaced = std::exchange(m_storage->items[index], std::move(value));
    lock.unlock();
    requireParameter(isInRange, "index < size()");
}

void Array::removeAt(qsizetype index)
{
    std::unique_lock lock(m_storage->mutex);
    const bool isInRange = index >= 0 && index < m_storage->items.size();
    const Value removed = isInRange ? m_storage->items.takeAt(index) : Value();
    lock.unlock();
    requireParameter(isInRange, "index < size()");
}

void Array::removeAll(const Value& value)
{
    // Comparing is done on a snapshot. Under the lock only identity is tested, and `equal` still
    // holds each match, so none is destroyed there. An equal but different object that another
    // thread adds in between stays.
    QList<Value> equal = items();
    equal.removeIf([&](const Value& item) { return item != value; });

    const std::lock_guard lock(m_storage->mutex);
    m_storage->items.removeIf([&](const Value& item) {
        return std::ranges::any_of(std::as_const(equal), [&](const Value& match) { return match.isIdenticalTo(item); });
    });
}

Value Array::popLastObject()
{
    const std::lock_guard lock(m_storage->mutex);
    return m_storage->items.isEmpty() ? Value() : m_storage->items.takeLast();
}

void Array::clear()
{
    // Declared before the lock, so it is destroyed after it, with the old elements.
    QList<Value> removed;
    const std::lock_guard lock(m_storage->mutex);
    m_storage->items.swap(removed);
}

Array Array::copy() const
{
    Array copy;
    copy.m_storage->items = items();
    return copy;
}

Array Array::deepCopy() const
{
    // No other thread can reach the new storage yet, so its items are replaced without a lock.
    Array copy = this->copy();
    for (Value& item : copy.m_storage->items)
        item = item.deepCopy();
    return copy;
}

bool Array::operator==(const Array& other) const
{
    return items() == other.items();
}

} // namespace kestrune
