#include "Engine/Workflow/Kinds/KTPersonalityChooserItemSource.h"

#include "Platform/System/Replaceable.h"

namespace kestrune::KTPersonalityChooserItemSource {
namespace {

Replaceable<Source>& installedSource()
{
    // Never destroyed: the library ends its subscription at exit, if at all.
    static auto* source
        = new Replaceable<Source>([](KTWorkflowPersonality&) { return std::shared_ptr<KTPersonalityChooserItem>(); });
    return *source;
}

} // namespace

std::shared_ptr<KTPersonalityChooserItem> itemFor(KTWorkflowPersonality& personality)
{
    return installedSource().get()(personality);
}

Subscription replace(Source source)
{
    return installedSource().replace(std::move(source));
}

} // namespace kestrune::KTPersonalityChooserItemSource
