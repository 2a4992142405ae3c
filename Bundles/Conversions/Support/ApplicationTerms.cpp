/*
 * Turns the names in a bundle's Info.plist into codes of the application's terms, and uses them to
 * test an object's class or to read its file. The names are read afresh at each call, while the
 * codes come from the connection passed in or held by the action. A name that the application does
 * not know yields no code, and the answer is then "no" or the empty string.
 */
#include "Bundles/Conversions/Support/ApplicationTerms.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeConversionAction.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Platform/System/Bundle.h"

#include <QFileInfo>

namespace kestrune {

ApplicationTerms ApplicationTerms::of(const KTBundleAction& action)
{
    const auto bundle = action.bundle();
    const Value terms = bundle ? bundle->infoValue("KTScriptingBridge") : Value();
    return { terms["Application"].toString(), terms["Class"].toString(), terms["Property"].toString(),
        terms["Elements"].toString() };
}

std::shared_ptr<KTSBApplication> ApplicationTerms::connect() const
{
    return application.isEmpty() ? nullptr : KTSBApplication::withName(application);
}

bool isOfClass(const KTSBApplication& application, const ScriptingObject& object, const QString& className)
{
    const FourCharCode code = application.codesForClassNames().value(className);
    return code && application.dictionary().isKindOf(object.classCode(), code);
}

bool isOfTermsClass(KTScriptingBridgeConversionAction& action, const ScriptingObject& object)
{
    const auto application = std::dynamic_pointer_cast<KTSBApplication>(action.sbApplication());
    return application && isOfClass(*application, object, ApplicationTerms::of(action).className);
}

QString fileOf(const KTSBApplication& application, const ScriptingObject& object, const QString& property)
{
    const FourCharCode code = application.codesForPropertyNames().value(property);
    const auto value = code ? object.property(code) : std::nullopt;
    if (!value)
        return {};
    // An application may give the file as an alias, a file, a path or a file URL.
    const auto string = value->isString() ? value->stringValue() : std::nullopt;
    // A value that is not text is asked for its file path instead. Text that yields no path
    // becomes an empty one, which the test below turns away like a path to nothing on disk.
    const QString path = string ? bestGuessAtPath(*string).value_or(QString()) : value->filePath();
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

} // namespace kestrune
