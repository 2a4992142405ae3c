#include "Bundles/Actions/Support/FileListAction.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>

namespace kestrune {

/// Adds the movie files that its parameter "movies" lists to its input. Files of other kinds are not taken.
class GetSpecifiedMoviesAction : public FileListAction {
public:
    GetSpecifiedMoviesAction() : FileListAction("movies", isMovie) { }

private:
    static bool isMovie(const QString& path)
    {
        return TypeIdentifiers::conformsTo(TypeIdentifiers::typeOfFile(QDir::cleanPath(path)), TypeId::Movie);
    }
};
KT_REGISTER_ACTION(GetSpecifiedMoviesAction, KTGetItemsAction)

} // namespace kestrune
