#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// A shared object in "Stores" of the system's Library folder. A store and the libraries behind it are kept in one so
/// that a process which never asks for the store never loads them. Once open it stays open. Safe on any thread.
class StoreModule {
public:
    static std::optional<StoreModule> open(const QString& name, Error* error = nullptr);

    /// The address of something that the module exports with C linkage, or null.
    void* symbol(const char* name) const;

    /// What the module made known with `KT_EXPORT_STORE`, or null. `Store` must be the interface named there.
    template <class Store> Store* store() const
    {
        const auto accessor = reinterpret_cast<void* (*)()>(symbol("kestruneStore"));
        return accessor ? static_cast<Store*>(accessor()) : nullptr;
    }

private:
    explicit StoreModule(void* handle) : m_handle(handle) { }

    void* m_handle;
};

} // namespace kestrune

/// In one source file of a module: its store, which is made on first use and never destroyed.
#define KT_EXPORT_STORE(Interface, Class)                                                                              \
    extern "C" void* kestruneStore()                                                                                   \
    {                                                                                                                  \
        static Interface* const store = new Class; /* NOLINT(bugprone-macro-parentheses): type names */                \
        return store;                                                                                                  \
    }
