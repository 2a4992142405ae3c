#pragma once

#include "Platform/Objects/Error.h"

#include <QHash>

#include <functional>
#include <mutex>

/// The binary form of a property list: a signature, numbered objects, a table of their offsets, and a trailer that
/// describes the table. The two functions throw a `CodingFault`.
namespace kestrune::BinaryPropertyList {

inline constexpr char signature[] = "bplist00";

Value decode(const QByteArray& data);
QByteArray encode(const Value& root);

/// A place in a binary property list, for reading a few values of a large file without building the rest.
///
/// It shares the bytes and throws nothing: a step that leads nowhere gives a node whose value is nil. Safe on any
/// thread.
class Node {
public:
    /// Scalars made from the bytes of one file, by their place in it, for the nodes of that file only. Values read one
    /// at a time through the same `Scalars` share their strings, as the values of a file read whole do: a thousand
    /// entries that hold the same text then hold one string. Safe on any thread.
    class Scalars {
    private:
        friend class Node;
        std::mutex m_lock;
        QHash<quint64, Value> m_made;
        /// The text of each key object that `entry` has met, or none for one that is no string. The dictionaries of
        /// a large file share their key objects, so each is read once and then matched by its reference.
        QHash<quint64, std::optional<QString>> m_keys;
        /// For each key that `entry` was asked for, the key object that it last found: most dictionaries of a file
        /// use that one, and are then searched for a number alone.
        QHash<QString, quint64> m_lastKeyFound;
        /// The lists that `strings` has made, by the references of their members, which equal lists of one file share.
        QHash<QByteArray, QStringList> m_stringLists;
    };

    /// An entry of a dictionary by the numbers of its objects, and its key's text: none for a key that is no string.
    struct EntryReferences {
        std::optional<QString> key;
        quint64 keyReference = 0;
        quint64 valueReference = 0;
    };

    Node() = default;
    /// Nothing, and an error, unless every object of the data is of a known kind and lies within it.
    static std::optional<Node> root(const QByteArray& data, Error* error = nullptr);

    /// An entry of a dictionary. The time grows with the number of entries; for many lookups, use `entries`.
    Node operator[](const QString& key) const;
    /// The same, remembering in `scalars` the texts of the keys that it reads: for many look-ups in dictionaries of one
    /// file, which mostly share their key objects.
    Node entry(const QString& key, Scalars& scalars) const;
    QHash<QString, Node> entries() const;
    /// Calls `visit` for each entry of a dictionary, in stored order, decoding each key once; nothing for any other
    /// node. For reading the entries of a large dictionary into a table of one's own.
    void visitEntries(const std::function<void(const EntryReferences&)>& visit) const;
    /// The object numbers of a list's members, in order; none for any other node.
    QList<quint64> memberReferences() const;
    /// The node's object number in its file. The writer stores equal scalars once, so two nodes of one file with the
    /// same number are the same object, and equal.
    quint64 reference() const { return m_reference; }
    /// Another object of the same file, by its number. A number that is in no node of the file gives nil's node.
    Node at(quint64 reference) const { return Node(m_data, reference); }
    /// Decodes this node and all below it.
    Value value() const;
    /// The same, taking scalars that were made before from `scalars`, and leaving there those that it makes.
    Value value(Scalars& scalars) const;
    /// As `Value::toStringList` answers for the value, built from the bytes with no container in between. Lists of the
    /// same members share one list through `scalars`.
    QStringList strings(Scalars& scalars) const;

private:
    Node(QByteArray data, quint64 reference) : m_data(std::move(data)), m_reference(reference) { }

    QByteArray m_data;
    quint64 m_reference = 0;
};

} // namespace kestrune::BinaryPropertyList
