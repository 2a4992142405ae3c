/*
 * Loads a store's shared object by name and looks up its exported symbols.
 */
#include "Platform/Stores/StoreModule.h"

#include "Platform/System/Locations.h"

#include <QFile>

#include <dlfcn.h>

namespace kestrune {

std::optional<StoreModule> StoreModule::open(const QString& name, Error* error)
{
    const QString path = Locations::path(Folder::SystemLibrary, "Stores/" + name + ".so");
    // Binding all symbols now makes a missing one fail here, not in a later call.
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
        return StoreModule(handle);
    // `dlerror` clears its message once read.
    reportError(error, Error(PlatformErrorDomain, UnreadableData, QString::fromLocal8Bit(dlerror())));
    return std::nullopt;
}

void* StoreModule::symbol(const char* name) const
{
    return dlsym(m_handle, name);
}

} // namespace kestrune
