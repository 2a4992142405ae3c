#include "Engine/Core/SoftLinking/KTSoftLinkedFramework.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Stores/CalendarStore.h"
#include "Platform/Stores/ContactsStore.h"
#include "Platform/System/Log.h"

namespace kestrune {

KTSoftLinkedFramework& KTSoftLinkedFramework::named(Name name)
{
    // In the order of `Name`.
    static KTSoftLinkedFramework frameworks[] = {
        { "VantrelScriptKit", nullptr },
        // Nothing here syncs settings online: opening it succeeds, and it gives nothing.
        { "SyncoraSyncManager", nullptr },
        { "CalendarStore", kestrune::CalendarStore::moduleName },
        { "EventKit", kestrune::CalendarStore::moduleName },
        { "AddressBook", ContactsStore::moduleName },
        { "NuvaneMediaBrowser", "Media" },
        { "WebKit", nullptr },
        { "DictationServices", nullptr },
    };
    return frameworks[name];
}

bool KTSoftLinkedFramework::open()
{
    if (isOpen())
        return true;

    // Opening runs the module's code, so no lock is held. Two threads that both get here get the same module.
    std::optional<StoreModule> opened;
    if (m_moduleName) {
        Error error;
        opened = StoreModule::open(m_moduleName, &error);
        if (!opened) {
            Log::message("%@", error.description());
            assertionFailure(QString("Loading ") + m_title);
            return false;
        }
    }

    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_isOpen, true))
        m_module = opened;
    return true;
}

bool KTSoftLinkedFramework::isOpen() const
{
    const std::lock_guard lock(m_mutex);
    return m_isOpen;
}

void* KTSoftLinkedFramework::symbol(const char* name)
{
    return open() && m_module ? m_module->symbol(name) : nullptr;
}

void KTSoftLinkedFramework::reportMissingClass(const char* className)
{
    assertionFailure(QString("Loading class ") + className);
}

} // namespace kestrune
