#pragma once

#include "Engine/Actions/Registry/KTImageRegistry.h"

namespace kestrune {

/// One of the categories under which the library files actions.
struct KTCategory {
    /// What an action's Info.plist says: "KTCategoryMusic".
    const char* constant = nullptr;
    /// The type of its group, which is also its name in English.
    const char* type = nullptr;
    /// The application that lends it its icon, where that is installed.
    const char* application = nullptr;

    /// The category that a constant or one of the older names stands for; for anything else, "Other".
    static const KTCategory& named(const QString& value);

    QString displayName() const;
    Image icon(KTImageSize size) const;
};

} // namespace kestrune
