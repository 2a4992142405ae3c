#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// Decides whether the code and scripts of an action bundle may be loaded. Safe on any thread.
class KTActionSecAssess {
public:
    KTActionSecAssess() = delete;

    /// True for a bundle that is not quarantined, or that the user has approved (`Quarantine::approve`). Any other is
    /// refused, with an error from -217 to -221 that names the action and the gravest reason.
    static bool secAssessAction(const QString& actionName, const QUrl& url, Error* error = nullptr);

    static bool isQuarantined(const QUrl& url);
    /// An unsigned bundle has no invalid signature.
    static bool isActionSignatureInvalid(const QUrl& url);
    /// Whether the bundle is validly signed with a trusted key.
    static bool actionMeetsVigilorPolicy(const QUrl& url);
};

} // namespace kestrune
