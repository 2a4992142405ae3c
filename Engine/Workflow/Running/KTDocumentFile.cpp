/*
 * Reads a workflow document's property list from a path and words the errors for a document that
 * is absent, damaged or too new. A path with nothing at it and contents that are not a dictionary
 * report different errors, and both give an empty result.
 */
#include "Engine/Workflow/Running/KTDocumentFile.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

namespace kestrune::KTDocumentFile {

namespace {

// For messages: "/a/Sort.workflow" becomes "Sort".
QString documentName(const QString& path)
{
    return Files::removingExtension(Files::lastComponent(path));
}

} // namespace

std::optional<Dictionary> readPropertyList(const QString& path, Error* error)
{
    // By the bytes of the name, which may not be UTF-8.
    const auto status = FileNames::status(path, true);
    if (path.isEmpty() || !status) {
        const Error missing(ErrorDomain, NoSuchFileError,
            KTLocalized("The file \\U201C%@\\U201D does not exist.", Files::lastComponent(path)));
        // An empty path is recorded as a nil value, so the detail never holds an empty string.
        reportError(error, missing.withDetail(ErrorKey::FilePath, path.isEmpty() ? Value() : path));
        return std::nullopt;
    }
    // A directory is taken for a bundle: "/a/Sort.workflow" is read from
    // "/a/Sort.workflow/Contents/document.wflow". Errors go on naming the path that was passed in.
    const QString file = S_ISDIR(status->st_mode) ? Files::join(path, "Contents/document.wflow") : path;
    auto propertyList = PropertyList::readFile(file).asDictionary();
    if (!propertyList)
        reportError(error, damagedError(path));
    return propertyList;
}

Error damagedError(const QString& path)
{
    return KTError(KTDamagedDocumentError,
        KTLocalized("The document \\U201C%@\\U201D could not be opened because it is damaged or incomplete.",
            documentName(path)));
}

Error newerVersionError(const QString& path, const QString& recoverySuggestion)
{
    return KTError(KTNewerDocumentError,
        KTLocalized("The document \\U201C%@\\U201D could not be opened because it was saved with a newer version of "
                    "Kestrune.",
            documentName(path)),
        {}, recoverySuggestion);
}

} // namespace kestrune::KTDocumentFile
