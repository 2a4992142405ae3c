/*
 * Builds a path from ready keys without splitting them at dots.
 */
#include "Platform/Objects/KeyPath.h"

namespace kestrune {

KeyPath KeyPath::fromKeys(QStringList keys)
{
    KeyPath path;
    path.m_keys = std::move(keys);
    return path;
}

} // namespace kestrune
