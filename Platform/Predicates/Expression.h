#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// One side of a comparison: a constant, or a way to a value from the object that is tested.
class Expression {
public:
    /// `AnyKey` stands for all the values of a dictionary, or all the attributes of a file in a metadata query.
    enum class Kind { Constant, KeyPath, AnyKey };

    /// The constant nil.
    Expression() = default;
    /// A container is copied.
    static Expression forConstant(const Value& value);
    /// A key applied to an array gives the array of its elements' values, and "@count" gives its size. A URL answers
    /// "absoluteString", and a path "lastPathComponent".
    static Expression forKeyPath(const QString& keyPath);
    static Expression forAnyKey();

    Kind kind() const { return m_kind; }
    bool isConstant() const { return m_kind == Kind::Constant; }
    bool isKeyPath() const { return m_kind == Kind::KeyPath; }
    /// Nil and empty for the other kinds.
    const Value& constantValue() const { return m_constant; }
    QString keyPath() const { return m_keys.join(u'.'); }

    Value evaluate(const Value& object) const;
    QString format() const;
    bool operator==(const Expression&) const = default;

private:
    Kind m_kind = Kind::Constant;
    Value m_constant;
    QStringList m_keys;
};

} // namespace kestrune
