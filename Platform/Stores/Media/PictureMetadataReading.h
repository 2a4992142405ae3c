#pragma once

#include "Platform/Stores/MediaStore.h"

namespace kestrune {

/// Null for a file whose metadata cannot be read, which is logged. Safe on any thread.
std::shared_ptr<const PictureMetadata> readPictureMetadata(const QString& path);

} // namespace kestrune
