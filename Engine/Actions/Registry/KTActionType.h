#pragma once

#include <QString>

namespace kestrune {

/// The two kinds of action bundle.
enum class KTActionType { Regular, Conversion };

inline constexpr KTActionType KTActionTypes[] = { KTActionType::Regular, KTActionType::Conversion };

/// The type identifier of such bundles.
inline QString identifierOfActionType(KTActionType type)
{
    return type == KTActionType::Regular ? "com.vantrel.kestrune-action" : "com.vantrel.kestrune-conversion-action";
}

inline QString extensionOfActionType(KTActionType type)
{
    return type == KTActionType::Regular ? "action" : "caction";
}

} // namespace kestrune
