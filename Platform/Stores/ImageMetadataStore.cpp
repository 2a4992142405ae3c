/*
 * Opens the module on the first call and keeps the outcome, even null, for the life of the
 * process, so a failed load is not tried again.
 */
#include "Platform/Stores/ImageMetadataStore.h"

#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Log.h"

namespace kestrune {

const ImageMetadataStore* ImageMetadataStore::shared()
{
    static const ImageMetadataStore* const store = [] {
        Error error;
        const auto module = StoreModule::open("ImageMetadata", &error);
        if (!module)
            Log::message("Image metadata cannot be read: %@", error.description());
        return module ? module->store<ImageMetadataStore>() : nullptr;
    }();
    return store;
}

} // namespace kestrune
