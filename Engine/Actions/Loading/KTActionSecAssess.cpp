/*
 * Puts the platform's checks of a bundle behind file URLs and the engine's error codes.
 * secAssessAction gets one verdict for the bundle and, unless it passes, reports the matching
 * loading error under the caller's name for the action. The other three each ask a single question
 * and report no error.
 */
#include "Engine/Actions/Loading/KTActionSecAssess.h"

#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Platform/System/Security/CodeSignature.h"
#include "Platform/System/Security/ExecutionPolicy.h"

namespace kestrune {

namespace {

using BundleAssessment::Verdict;

KTErrorCode codeOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::InvalidSignature:
        return KTInvalidSignatureError;
    case Verdict::MalwareCheckFailed:
        return KTMalwareCheckFailedError;
    case Verdict::MalwareDetected:
        return KTMalwareDetectedError;
    case Verdict::AwaitingApproval:
        return KTAwaitingApprovalError;
    // Passes is listed to complete the switch; secAssessAction asks for a code only after ruling
    // it out.
    case Verdict::UnidentifiedDeveloper:
    case Verdict::Passes:
        break;
    }
    return KTUnidentifiedDeveloperError;
}

} // namespace

bool KTActionSecAssess::secAssessAction(
    const QString& actionName, const QUrl& url, Error* error, BundleAssessment::Origin origin)
{
    const Verdict verdict = BundleAssessment::assess(url.toLocalFile(), origin);
    // A passing verdict short-circuits the expression, so error is left untouched on success.
    return verdict == Verdict::Passes || fail(error, KTActionLoadingError(codeOf(verdict), actionName));
}

bool KTActionSecAssess::isQuarantined(const QUrl& url)
{
    return BundleAssessment::isDownloaded(url.toLocalFile());
}

bool KTActionSecAssess::isActionSignatureInvalid(const QUrl& url)
{
    return CodeSignature::ofBundle(url.toLocalFile()).status == CodeSignature::Status::Invalid;
}

bool KTActionSecAssess::actionMeetsVigilorPolicy(const QUrl& url)
{
    return ExecutionPolicy::accepts(url.toLocalFile());
}

} // namespace kestrune
