#pragma once

#include <QStringList>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace kestrune {

class Value;

/// A reference to a list of values. Copies of an Array are the same list; `copy` and `deepCopy` make another.
///
/// Each operation is safe on any thread. Include Value.h to use it.
class Array {
public:
    class Iterator;

    Array();
    /// Note that `Array { other }` is a list that holds `other`.
    Array(std::initializer_list<Value> items);
    explicit Array(QList<Value> items);
    template <class T> explicit Array(const QList<T>& items);
    template <class T> explicit Array(const std::vector<T>& items);
    // There is no moved-from state: an Array always refers to a list.
    Array(const Array&) = default;
    Array& operator=(const Array&) = default;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    /// Nil when there is no such element.
    Value operator[](qsizetype index) const;
    Value firstObject() const;
    Value lastObject() const;
    /// The position of the first equal element, or -1.
    qsizetype indexOf(const Value& value) const;
    bool contains(const Value& value) const { return indexOf(value) >= 0; }

    /// The elements as they are now, in constant time.
    QList<Value> items() const;
    /// The elements that are strings.
    QStringList toStringList() const;
    /// The descriptions of the elements, joined.
    QString join(const QString& separator = {}) const;
    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

    /// An array never holds nil: adding nil does nothing. An index out of range is a programming error.
    void append(Value value);
    void appendAll(const Array& other);
    void insert(qsizetype index, Value value);
    void replace(qsizetype index, Value value);
    void removeAt(qsizetype index);
    void removeAll(const Value& value);
    Value popLastObject();
    void clear();

    Array copy() const;
    Array deepCopy() const;

    bool operator==(const Array& other) const;
    bool isIdenticalTo(const Array& other) const { return m_storage == other.m_storage; }

private:
    struct Storage;
    std::shared_ptr<Storage> m_storage;
};

} // namespace kestrune
