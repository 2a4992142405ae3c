#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Files.h"

#include <QFileInfo>

namespace kestrune {

/// Adds the files that its parameter "fileNames" lists to its input.
class SpecifiedFilesAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        Array output(input.toList());
        for (const QString& name : fileNames()) {
            const QFileInfo file(Files::expandTilde(name));
            if (file.exists())
                output.append(file.absoluteFilePath());
            else
                logMessageWithLevel(KTLogLevelWarn, "%@", KTLocalized("\\U201C%@\\U201D does not exist.", name));
        }
        return output;
    }

    std::optional<Value> performMessage(const QString& message, const Value& argument) override
    {
        if (message != KTActionMessage::AddFileNames)
            return KTBundleAction::performMessage(message, argument);

        QStringList names = fileNames();
        // With the tilde, the workflow also works for someone else.
        for (const QString& path : argument.toStringList())
            names.append(Files::abbreviateWithTilde(path));
        names.removeDuplicates();
        parameters().set(FileNamesParameter, Array(names));
        _parametersUpdated();
        return Value();
    }

private:
    static constexpr char FileNamesParameter[] = "fileNames";

    QStringList fileNames() const { return parameters()[FileNamesParameter].toStringList(); }
};
KT_REGISTER_ACTION(SpecifiedFilesAction, KTBundleAction)

} // namespace kestrune
