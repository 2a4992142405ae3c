#include "Bundles/Actions/Support/ObjectListAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"

namespace kestrune {

/// Passes on the photos and albums that were dropped from the photo library.
class GetSpecifiedLumistoItemsAction : public ObjectListAction {
public:
    GetSpecifiedLumistoItemsAction()
        : ObjectListAction("Lumisto", { kImageDataListPboardType, kAlbumDataListPboardType })
    {
    }
};
KT_REGISTER_ACTION(GetSpecifiedLumistoItemsAction, KTGetItemsAction)

} // namespace kestrune
