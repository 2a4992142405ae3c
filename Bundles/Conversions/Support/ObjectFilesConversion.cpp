/*
 * Turns an object of the application into the path of its file, by the class and property names in
 * the Info.plist.
 */
#include "Bundles/Conversions/Support/ObjectFilesConversion.h"

namespace kestrune {

std::shared_ptr<ScriptingApplication> ObjectFilesConversion::scriptingBridgeApplication()
{
    return ApplicationTerms::of(*this).connect();
}

bool ObjectFilesConversion::isTypeValidForObject(const ScriptingObject& object)
{
    return isOfTermsClass(*this, object);
}

Array ObjectFilesConversion::outputObjectArrayForInput(const ScriptingObject& object)
{
    const auto application = std::dynamic_pointer_cast<KTSBApplication>(sbApplication());
    const QString file = application ? fileOf(*application, object, ApplicationTerms::of(*this).property) : QString();
    // No file gives an empty array, not an array that holds an empty string.
    return file.isEmpty() ? Array() : Array { file };
}

} // namespace kestrune
