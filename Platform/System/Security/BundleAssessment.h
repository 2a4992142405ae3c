#pragma once

#include "Platform/System/ThreadMemo.h"

#include <QString>

#include <memory>

namespace kestrune {
class Bundle;
}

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

/// While one lives, the assessments made on its thread are kept, by the bundle's path and origin, and each is checked
/// against the bundle's identity and the time its status last changed (which a new mark changes too): a load that meets
/// one bundle for many actions assesses it once. Made around a load, not for longer, since a mark put on a folder
/// around the bundle in the meantime would not be seen. Memos nest; the outermost keeps the answers.
struct MemoAnswers;
class Memo : public ThreadMemo<MemoAnswers> {
public:
    Memo();
    ~Memo();
};

/// `Bundle::hasLinksLeadingOut`, kept by a memo as assessments are.
bool hasLinksLeadingOut(const Bundle& bundle);

/// Whether the assessment would look further than the bundle's mark.
bool isDownloaded(const QString& bundlePath, Origin origin = Origin::Installed);

} // namespace kestrune::BundleAssessment
