#include "Bundles/Actions/Support/ListAction.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Pasteboard.h"

#include <QFileInfo>

namespace kestrune {

/// Adds the files that its parameter "fileNames" lists to its input.
class SpecifiedFilesAction : public ListAction {
public:
    SpecifiedFilesAction() : ListAction(FileNamesParameter) { }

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

        QStringList names = fileNames() + namesForPaths(argument);
        names.removeDuplicates();
        parameters().set(FileNamesParameter, Array(names));
        _parametersUpdated();
        return Value();
    }

    QStringList itemsPasteboardTypes() const override { return { PasteboardType::Filenames }; }

    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList&) override
    {
        return Array(namesForPaths(Pasteboard::propertyList(pasteboard, PasteboardType::Filenames)));
    }

    Image iconOfItem(const Value& item) const override { return Icons::forFile(Files::expandTilde(item.toString())); }

private:
    static constexpr char FileNamesParameter[] = "fileNames";

    /// With the tilde, the workflow also works for someone else.
    static QStringList namesForPaths(const Value& paths)
    {
        QStringList names = paths.toStringList();
        std::ranges::transform(names, names.begin(), Files::abbreviateWithTilde);
        return names;
    }

    QStringList fileNames() const { return parameters()[FileNamesParameter].toStringList(); }
};
KT_REGISTER_ACTION(SpecifiedFilesAction, KTGetItemsAction)

} // namespace kestrune
