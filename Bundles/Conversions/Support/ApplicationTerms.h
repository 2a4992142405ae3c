#pragma once

#include "Engine/Conversion/ScriptingBridge/KTSBApplication.h"

namespace kestrune {

class KTBundleAction;
class KTScriptingBridgeConversionAction;

/// What a conversion bundle's Info.plist says, under "KTScriptingBridge", of the application that it asks:
///
///     Application   the application's name
///     Class         the class of the objects that it takes or gives, as the application's dictionary names it
///     Property      the property that holds such an object's file
///     Elements      the class of the elements of such an object that it gives
///
/// Names, not codes, so that one bundle serves whatever codes the application gives its terms.
struct ApplicationTerms {
    static ApplicationTerms of(const KTBundleAction& action);

    /// A new connection, with the codes of its terms. Null when the application is not installed.
    std::shared_ptr<KTSBApplication> connect() const;

    QString application;
    QString className;
    QString property;
    QString elements;
};

/// Does the work with no delegate on the connection, for requests whose failure is an answer: "there is none".
template <class Work> auto withoutDelegate(ScriptingApplication& application, Work work)
{
    const auto delegate = application.delegate();
    application.setDelegate(nullptr);
    auto result = work();
    application.setDelegate(delegate);
    return result;
}

/// Whether the object is of the named class, or of one that inherits from it.
bool isOfClass(const KTSBApplication& application, const ScriptingObject& object, const QString& className);
/// Whether the object is, in the application of the action's run, of the class that the action's Info.plist names.
bool isOfTermsClass(KTScriptingBridgeConversionAction& action, const ScriptingObject& object);
/// The existing file or folder that the object's property names, or the empty string.
QString fileOf(const KTSBApplication& application, const ScriptingObject& object, const QString& property);

} // namespace kestrune
