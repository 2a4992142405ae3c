#pragma once

#include <QHash>
#include <QList>

#include <memory>

namespace kestrune {

/// A list of distinct objects that finds an object's position without searching the whole list each time.
///
/// Positions are remembered, and those that an edit has shifted are put right only when they are asked for, so a pass
/// that edits its way along the list takes linear time.
template <class T> class IndexedList {
public:
    using Items = QList<std::shared_ptr<T>>;

    const Items& items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    /// Null when there is no such element, so that the neighbours of the ends can be asked for.
    std::shared_ptr<T> operator[](qsizetype index) const { return m_items.value(index); }
    bool contains(const T* item) const { return m_positions.contains(item); }

    /// -1 for an object that is not in the list.
    qsizetype indexOf(const T* item) const
    {
        const qsizetype remembered = m_positions.value(item, -1);
        if (remembered < 0 || (remembered < size() && m_items.at(remembered).get() == item))
            return remembered;

        while (true) {
            const qsizetype index = m_firstDoubtful++;
            m_positions[m_items.at(index).get()] = index;
            if (m_items.at(index).get() == item)
                return index;
        }
    }

    void insert(qsizetype index, const Items& items)
    {
        m_firstDoubtful = std::min(m_firstDoubtful, index);
        m_items.insert(index, items.size(), nullptr);
        for (const auto& item : items)
            place(index++, item);
    }

    void assign(const Items& items)
    {
        IndexedList replacement;
        replacement.insert(0, items);
        *this = std::move(replacement);
    }

    void removeAt(qsizetype index)
    {
        m_firstDoubtful = std::min(m_firstDoubtful, index);
        m_positions.remove(m_items.at(index).get());
        m_items.removeAt(index);
    }

    /// Removes in constant time, by letting the last object take the place.
    void removeUnordered(const T* item)
    {
        const qsizetype index = indexOf(item);
        if (index < 0)
            return;
        const auto removed = m_items.at(index);
        place(index, m_items.constLast());
        place(size() - 1, removed);
        removeAt(size() - 1);
    }

private:
    void place(qsizetype index, std::shared_ptr<T> item)
    {
        m_positions[item.get()] = index;
        m_items[index] = std::move(item);
    }

    Items m_items;
    mutable QHash<const T*, qsizetype> m_positions;
    /// The remembered positions of the objects before this index are right.
    mutable qsizetype m_firstDoubtful = 0;
};

} // namespace kestrune
