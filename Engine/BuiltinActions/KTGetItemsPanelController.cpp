/*
 * Answers the key "values" with the entered values and passes other keys on to Object's own
 * lookup.
 */
#include "Engine/BuiltinActions/KTGetItemsPanelController.h"

#include "Platform/System/ClassRegistry.h"

namespace kestrune {

KT_REGISTER_CLASS(KTGetItemsPanelController, Object)

Value KTGetItemsPanelController::valueForKey(const QString& key) const
{
    return key == "values" ? Value(m_values) : Object::valueForKey(key);
}

} // namespace kestrune
