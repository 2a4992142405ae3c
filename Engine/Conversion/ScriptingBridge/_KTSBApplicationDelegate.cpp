/*
 * Supplies a delegate without state whose failure callback throws a GenericException; the message
 * carries the error's description, and the event that failed is left out of it.
 */
#include "Engine/Conversion/ScriptingBridge/_KTSBApplicationDelegate.h"

#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"

namespace kestrune {

std::shared_ptr<_KTSBApplicationDelegate> _KTSBApplicationDelegate::applicationDelegate()
{
    return std::make_shared<_KTSBApplicationDelegate>();
}

void _KTSBApplicationDelegate::eventDidFail(const Descriptor&, const Error& error)
{
    throw Exception(
        GenericException, formatString("An error occured while executing a script: %@", error.description()));
}

} // namespace kestrune
