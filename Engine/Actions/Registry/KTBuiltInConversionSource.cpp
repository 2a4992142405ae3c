#include "Engine/Actions/Registry/KTBuiltInConversionSource.h"

#include "Platform/System/Replaceable.h"

namespace kestrune::KTBuiltInConversionSource {
namespace {

Replaceable<Source>& installedSource()
{
    // Never destroyed: the conversions end their subscription at exit, if at all.
    static auto* source = new Replaceable<Source>([] { return QList<std::shared_ptr<KTAction>>(); });
    return *source;
}

} // namespace

QList<std::shared_ptr<KTAction>> actions()
{
    return installedSource().get()();
}

Subscription replace(Source source)
{
    return installedSource().replace(std::move(source));
}

} // namespace kestrune::KTBuiltInConversionSource
