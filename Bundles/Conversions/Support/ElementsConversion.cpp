/*
 * Connects to the application that the Info.plist names, accepts objects of the class named there,
 * and asks each for its elements by a code looked up in the run's connection.
 */
#include "Bundles/Conversions/Support/ElementsConversion.h"

namespace kestrune {

std::shared_ptr<ScriptingApplication> ElementsConversion::scriptingBridgeApplication()
{
    return ApplicationTerms::of(*this).connect();
}

bool ElementsConversion::isTypeValidForObject(const ScriptingObject& object)
{
    return isOfTermsClass(*this, object);
}

Array ElementsConversion::outputObjectArrayForInput(const ScriptingObject& object)
{
    const auto application = std::dynamic_pointer_cast<KTSBApplication>(sbApplication());
    const FourCharCode elements
        = application ? application->codesForClassNames().value(ApplicationTerms::of(*this).elements) : FourCharCode();
    // An unknown class name and a failed request both end as an empty array.
    return elements ? Array(object.elements(elements).value_or(QList<ScriptingObject>())) : Array();
}

} // namespace kestrune
