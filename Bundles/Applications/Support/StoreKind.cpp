/*
 * Builds a tree of class codes, in which each kind adds itself to its parent's children, then
 * answers questions upward through the parents and downward through the children.
 */
#include "Bundles/Applications/Support/StoreKind.h"

#include "Platform/Scripting/Codes.h"

namespace kestrune {

StoreKind::StoreKind(FourCharCode code, const StoreKind* parent) : m_code(code), m_parent(parent)
{
    // The parent must be constructed by now, since its list is written here.
    if (m_parent)
        m_parent->m_children.push_back(this);
}

bool StoreKind::isKindOf(FourCharCode code) const
{
    if (code == ClassCode::Item)
        return true;
    for (const StoreKind* kind = this; kind; kind = kind->m_parent) {
        if (kind->m_code == code)
            return true;
    }
    return false;
}

const StoreKind* StoreKind::find(FourCharCode code) const
{
    if (m_code == code)
        return this;
    for (const StoreKind* child : m_children) {
        if (const StoreKind* found = child->find(code))
            return found;
    }
    return nullptr;
}

} // namespace kestrune
