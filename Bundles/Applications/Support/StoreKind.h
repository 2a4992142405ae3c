#pragma once

#include "Platform/Scripting/FourCharCode.h"

#include <vector>

namespace kestrune {

/// Where one class of a store application stands among the others: its code, and the class it is a kind of. A "file
/// track" is a kind of "track", and so is listed among the tracks as well as among the file tracks.
///
/// Kinds are made at namespace scope, each after its parent and in the same source file, and never change after the
/// module has loaded. Safe on any thread from then on.
class StoreKind {
public:
    explicit StoreKind(FourCharCode code, const StoreKind* parent = nullptr);
    Q_DISABLE_COPY_MOVE(StoreKind)

    FourCharCode code() const { return m_code; }
    const StoreKind* parent() const { return m_parent; }

    /// Whether this is the class with the code or one of its descendants. Everything is an item.
    bool isKindOf(FourCharCode code) const;
    /// This kind, or the one below it that has the code; null when there is none.
    const StoreKind* find(FourCharCode code) const;

private:
    const FourCharCode m_code;
    const StoreKind* const m_parent;
    // Filled while the module's statics are made, before any request.
    mutable std::vector<const StoreKind*> m_children;
};

} // namespace kestrune
