#include "Engine/Actions/Loading/KTActionSecAssess.h"

#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Platform/System/Security/CodeSignature.h"
#include "Platform/System/Security/ExecutionPolicy.h"
#include "Platform/System/Security/MalwareScan.h"
#include "Platform/System/Security/Quarantine.h"

namespace kestrune {

namespace {

KTErrorCode reasonForRefusing(const QUrl& url)
{
    if (KTActionSecAssess::isActionSignatureInvalid(url))
        return KTInvalidSignatureError;
    if (const auto result = MalwareScan::scan(url.toLocalFile()); result != MalwareScan::Result::Clean)
        return result == MalwareScan::Result::Detected ? KTMalwareDetectedError : KTMalwareCheckFailedError;
    return KTActionSecAssess::actionMeetsVigilorPolicy(url) ? KTAwaitingApprovalError : KTUnidentifiedDeveloperError;
}

} // namespace

bool KTActionSecAssess::secAssessAction(const QString& actionName, const QUrl& url, Error* error)
{
    return !isQuarantined(url) || fail(error, KTActionLoadingError(reasonForRefusing(url), actionName));
}

bool KTActionSecAssess::isQuarantined(const QUrl& url)
{
    return Quarantine::isQuarantined(url.toLocalFile());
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
