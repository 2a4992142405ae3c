#pragma once

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"
#include "Platform/Widgets/ImageDrawing.h"

namespace kestrune {

/// A text from the editor's own table, filled with the arguments.
template <class... Arguments> QString editorText(const QString& key, const Arguments&... arguments)
{
    return formatString(Bundle::mainBundle()->localizedString(key), arguments...);
}

inline QIcon editorIcon(const QString& name)
{
    return iconFor(
        KTImageRegistry::sharedImageRegistry().imageFromKestruneApplicationNamed(name, KTImageSize::Natural));
}

} // namespace kestrune
