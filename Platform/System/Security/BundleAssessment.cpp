#include "Platform/System/Security/BundleAssessment.h"

#include "Platform/System/Security/CodeSignature.h"
#include "Platform/System/Security/ExecutionPolicy.h"
#include "Platform/System/Security/MalwareScan.h"
#include "Platform/System/Security/Quarantine.h"

namespace kestrune::BundleAssessment {

bool isDownloaded(const QString& bundlePath, Origin origin)
{
    return origin == Origin::Elsewhere ? !Quarantine::isApproved(bundlePath) : Quarantine::isQuarantined(bundlePath);
}

Verdict assess(const QString& bundlePath, Origin origin)
{
    if (!isDownloaded(bundlePath, origin))
        return Verdict::Passes;
    // The gravest reason first: one that approval cannot outweigh.
    if (CodeSignature::ofBundle(bundlePath).status == CodeSignature::Status::Invalid)
        return Verdict::InvalidSignature;
    if (const auto result = MalwareScan::scan(bundlePath); result != MalwareScan::Result::Clean)
        return result == MalwareScan::Result::Detected ? Verdict::MalwareDetected : Verdict::MalwareCheckFailed;
    return ExecutionPolicy::accepts(bundlePath) ? Verdict::AwaitingApproval : Verdict::UnidentifiedDeveloper;
}

} // namespace kestrune::BundleAssessment
