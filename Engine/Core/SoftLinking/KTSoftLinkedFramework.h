#pragma once

#include "Platform/Stores/StoreModule.h"

#include <mutex>

namespace kestrune {

/// Something that only some workflows need, and that is opened when the first of them asks for it. It then stays open.
/// Callers go through the classes of KTSoftLinking.h. Safe on any thread.
class KTSoftLinkedFramework {
public:
    enum Name {
        VantrelScriptKit,
        SyncoraSyncManager,
        CalendarStore,
        EventKit,
        AddressBook,
        NuvaneMediaBrowser,
        WebKit,
        DictationServices,
    };

    static KTSoftLinkedFramework& named(Name name);

    /// A failure means a broken installation: it goes to the assertion handler, and the answer is false.
    bool open();
    /// Never opens anything.
    bool isOpen() const;

    /// The store of the framework's module. Its absence goes to the assertion handler too, and the answer is null.
    template <class Store> Store* store(const char* className)
    {
        if (!open())
            return nullptr;
        Store* store = m_module ? m_module->store<Store>() : nullptr;
        if (!store)
            reportMissingClass(className);
        return store;
    }

    /// A constant or function of the framework's module. Null when it has none of that name, which is no error.
    void* symbol(const char* name);

private:
    KTSoftLinkedFramework(const char* title, const char* moduleName) : m_title(title), m_moduleName(moduleName) { }

    static void reportMissingClass(const char* className);

    const char* const m_title;
    /// Null for a framework that needs no other library, and so is part of this one.
    const char* const m_moduleName;
    mutable std::mutex m_mutex;
    bool m_isOpen = false;
    std::optional<StoreModule> m_module;
};

} // namespace kestrune
