#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/System/Pasteboard.h"

// What can be dropped into a workflow, and the three formats that the editor itself writes. Whatever is read here may
// come from any program: damaged data reads as nothing.

namespace kestrune {

class KTAction;
class KTVariable;

inline constexpr char KTActionsPboardType[] = "KestruneActions";
inline constexpr char KTVariablesPboardType[] = "KestruneVariables";
inline constexpr char KTActionErrorsPboardType[] = "Action errors";
inline constexpr char KTScriptSourcePboardType[] = "com.vantrel.Kestrune.RunScript.source";

// The types of other applications.
inline constexpr char kSecretMailPboardType[] = "com.vantrel.mail.PasteboardTypeKestrune";
inline constexpr char kABGroupsUIDsPboardType[] = "ABGroupsUIDsPboardType";
inline constexpr char kABPeopleUIDsPboardType[] = "ABPeopleUIDsPboardType";
inline constexpr char kHoravelDragPboardType[] = "CalUUIDPasteboardType";
inline constexpr char kPrismelImageDataListPboardType[] = "PrismelImageDataPboardType";
inline constexpr char kPrismelAlbumDataListPboardType[] = "PrismelFolderDataPboardType";
inline constexpr char kImageDataListPboardType[] = "ImageDataListPboardType";
inline constexpr char kAlbumDataListPboardType[] = "AlbumDataListPboardType";
inline constexpr char kMelvaryDraggedPlistPboardType[] = "CorePasteboardFlavorType 0x6D6C7679";
inline constexpr char kMelvaryPlaylistPboardType[] = "CorePasteboardFlavorType 0x4F69646E";
inline constexpr char kMelvaryFileTrackPboardType[] = "CorePasteboardFlavorType 0x4870666C";

/// The content of `KTActionsPboardType`.
struct KTPasteboardActions {
    /// Each as `_definitionForPasteboard` gives it.
    Array definitions;
    /// Of the workflow that the actions were taken from. Empty when they come from the library.
    QString workflowUUID;

    /// Brings the actions' parameters up to date and takes their definitions. Nothing when one of them has none.
    static std::optional<KTPasteboardActions> fromActions(
        const QList<std::shared_ptr<KTAction>>& actions, const QString& workflowUUID);
    static std::optional<KTPasteboardActions> read(const QMimeData& pasteboard);
    /// False, with nothing written, when a definition is not a property list.
    bool write(QMimeData& pasteboard) const;
};

/// The content of `KTVariablesPboardType`: variables, and from a token field the strings between them.
namespace KTPasteboardVariables {

bool write(QMimeData& pasteboard, const Array& elements);
Array readElements(const QMimeData& pasteboard);
/// Only the variables.
QList<std::shared_ptr<KTVariable>> read(const QMimeData& pasteboard);

} // namespace KTPasteboardVariables

/// The content of `KTActionErrorsPboardType`: why actions that were dragged from the library could not be loaded.
namespace KTPasteboardErrors {

bool write(QMimeData& pasteboard, const QList<Error>& errors);
QList<Error> read(const QMimeData& pasteboard);

} // namespace KTPasteboardErrors

} // namespace kestrune
