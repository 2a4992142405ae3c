#include "Bundles/Actions/Support/ObjectListAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"

namespace kestrune {

/// Passes on the tracks and playlists that were dropped from the music application.
class GetSpecifiedMelvaryItemsAction : public ObjectListAction {
public:
    GetSpecifiedMelvaryItemsAction()
        : ObjectListAction(
            "Melvary", { kMelvaryFileTrackPboardType, kMelvaryPlaylistPboardType, kMelvaryDraggedPlistPboardType })
    {
    }
};
KT_REGISTER_ACTION(GetSpecifiedMelvaryItemsAction, KTGetItemsAction)

} // namespace kestrune
