#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/System/Security/BundleAssessment.h"

namespace kestrune {

/// Decides whether the code and scripts of an action bundle may be loaded. Safe on any thread.
class KTActionSecAssess {
public:
    KTActionSecAssess() = delete;

    /// True for a bundle that is not downloaded, or that the user has approved (`Quarantine::approve`). Any other is
    /// refused, with an error from -217 to -221 that names the action and the gravest reason. A bundle that was found
    /// only by a path, outside the folders of installed actions, counts as downloaded until it is approved.
    static bool secAssessAction(const QString& actionName, const QUrl& url, Error* error = nullptr,
        BundleAssessment::Origin origin = BundleAssessment::Origin::Installed);

    /// Whether the bundle is marked as downloaded and not approved.
    static bool isQuarantined(const QUrl& url);
    /// An unsigned bundle has no invalid signature.
    static bool isActionSignatureInvalid(const QUrl& url);
    /// Whether the bundle is validly signed with a trusted key.
    static bool actionMeetsVigilorPolicy(const QUrl& url);
};

} // namespace kestrune
