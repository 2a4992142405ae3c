#pragma once

#include <QString>

/// Whether the code and scripts of a bundle may run. This is the one place where that is decided, for actions and
/// applications alike. Safe on any thread.
///
/// A bundle passes unless it is downloaded: marked as such (`Quarantine`), or, when it is assessed as a download,
/// found anywhere but where bundles are installed. A downloaded bundle passes only once the user has approved it, and
/// what the checks find says whether the user may.
namespace kestrune::BundleAssessment {

enum class Verdict {
    Passes,
    /// Changed after it was signed.
    InvalidSignature,
    MalwareCheckFailed,
    MalwareDetected,
    /// Signed with a trusted key: it needs only the user's consent.
    AwaitingApproval,
    /// Signed by nobody whom the user trusts.
    UnidentifiedDeveloper,
};

enum class Origin {
    /// Found where bundles are installed: downloaded only when marked.
    Installed,
    /// Found elsewhere, only by a path that someone gave: downloaded unless the user has approved it.
    Elsewhere,
};

Verdict assess(const QString& bundlePath, Origin origin = Origin::Installed);

/// Whether the assessment would look further than the bundle's mark.
bool isDownloaded(const QString& bundlePath, Origin origin = Origin::Installed);

} // namespace kestrune::BundleAssessment
