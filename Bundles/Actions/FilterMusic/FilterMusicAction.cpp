#include "Bundles/Actions/Support/ItemsFilterAction.h"
#include "Engine/PredicateEditorSupport/_KTMelvaryItemsRowTemplateFactory.h"

namespace kestrune {

/// Keeps the tracks, playlists or sources of the music application that meet its criteria.
class FilterMusicAction : public ItemsFilterAction {
public:
    FilterMusicAction()
        : ItemsFilterAction("Melvary", _KTMelvaryItemsRowTemplateFactory::sharedInstance(),
            "MelvaryItemsPredicateEditor",
            { { "com.vantrel.melvary.track-object", "Filter Tracks" },
                { "com.vantrel.melvary.playlist-object", "Filter Playlists" },
                { "com.vantrel.melvary.source-object", "Filter Sources" } })
    {
    }
};
KT_REGISTER_ACTION(FilterMusicAction, _KTPredicateEditorAction)

} // namespace kestrune
