#include "Bundles/Actions/Support/ListAction.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Pasteboard.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune {

/// Adds the movie files that its parameter "movies" lists to its input. Files of other kinds are not taken.
class GetSpecifiedMoviesAction : public ListAction {
public:
    GetSpecifiedMoviesAction() : ListAction(MoviesParameter) { }

    Value runWithInput(const Value& input, Error*) override
    {
        Array output(input.toList());
        for (const QString& name : parameters()[MoviesParameter].toStringList()) {
            const QFileInfo file(Files::expandTilde(name));
            if (file.exists())
                output.append(file.absoluteFilePath());
            else
                logMessageWithLevel(KTLogLevelWarn, "%@", KTLocalized("\\U201C%@\\U201D does not exist.", name));
        }
        return output;
    }

    /// What the add button chose, of which the movies are added.
    std::optional<Value> performMessage(const QString& message, const Value& argument) override
    {
        if (message != KTActionMessage::AddFileNames)
            return ListAction::performMessage(message, argument);
        QStringList names = parameters()[MoviesParameter].toStringList() + namesOfMovies(argument);
        names.removeDuplicates();
        parameters().set(MoviesParameter, Array(names));
        _parametersUpdated();
        return Value();
    }

    QStringList itemsPasteboardTypes() const override { return { PasteboardType::Filenames }; }

    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList&) override
    {
        return Array(namesOfMovies(Pasteboard::propertyList(pasteboard, PasteboardType::Filenames)));
    }

    Image iconOfItem(const Value& item) const override { return Icons::forFile(Files::expandTilde(item.toString())); }

private:
    static constexpr char MoviesParameter[] = "movies";

    /// With the tilde, the workflow also works for someone else.
    static QStringList namesOfMovies(const Value& paths)
    {
        QStringList names;
        for (const QString& path : paths.toStringList()) {
            if (TypeIdentifiers::conformsTo(TypeIdentifiers::typeOfFile(QDir::cleanPath(path)), TypeId::Movie))
                names.append(Files::abbreviateWithTilde(path));
        }
        return names;
    }
};
KT_REGISTER_ACTION(GetSpecifiedMoviesAction, KTGetItemsAction)

} // namespace kestrune
