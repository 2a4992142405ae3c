#pragma once

#include "Bundles/Conversions/Support/ApplicationTerms.h"
#include "Engine/Conversion/ScriptingBridge/KTAliasToSBObjectConversionAction.h"

namespace kestrune {

/// Gives the objects of an application that stand for files, as the tracks of songs. Its Info.plist names the
/// application, the class and the property that holds the file (see `ApplicationTerms`). A bundle derives a class of
/// its own name.
class FileObjectsConversion : public KTAliasToSBObjectConversionAction {
public:
    /// Finds the objects of the files again, for the application's objects may have changed since the last run.
    Value runWithInput(const Value& input, Error* error) override;

    std::shared_ptr<ScriptingApplication> scriptingBridgeApplication() override;
    bool isTypeValidForObject(const ScriptingObject& object) override;
    std::optional<ScriptingObject> sbObjectForPath(const QString& path) override;

private:
    /// The application's objects of the class, by their files, asked for once a run. An object without a file is
    /// no failure here.
    const QHash<QString, ScriptingObject>& objectsByPath(KTSBApplication& application);

    std::optional<QHash<QString, ScriptingObject>> m_objectsByPath;
};

} // namespace kestrune
