#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

namespace kestrune {
namespace {

Dictionary infoPlistOf(const Bundle& stub)
{
    Error error;
    const Value infoPlist = PropertyList::readFile(Files::join(stub.path(), "Contents/Info.plist"), &error);
    if (error)
        Log::message("Error in %s: %@", "infoPlistForWorkflowMetaData", error);
    return infoPlist.toDictionary();
}

} // namespace

std::optional<Dictionary> KTApplicationWorkflowPersonality::infoPlistForWorkflowMetaData(
    const KTWorkflowMetaData& metaData, Error*) const
{
    const auto stub = _KTKestruneApplicationStubBundle();
    Dictionary infoPlist = stub ? infoPlistOf(*stub) : metaData.infoPlistFromDisk();
    if (!stub && infoPlist.isEmpty())
        return std::nullopt;

    if (const QString name = metaData.documentSaveName(); !name.isEmpty()) {
        infoPlist.set("CFBundleName", name);
        infoPlist.set("CFBundleIdentifier", formatString("com.vantrel.kestrune.%@", name.trimmed()));
    }
    return infoPlist;
}

} // namespace kestrune
