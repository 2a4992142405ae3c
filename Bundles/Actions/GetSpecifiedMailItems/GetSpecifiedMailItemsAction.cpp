#include "Bundles/Actions/Support/ObjectListAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"

namespace kestrune {

/// Passes on the messages and mailboxes that were dropped from the mail application.
class GetSpecifiedMailItemsAction : public ObjectListAction {
public:
    GetSpecifiedMailItemsAction() : ObjectListAction("Mail", { kSecretMailPboardType }) { }
};
KT_REGISTER_ACTION(GetSpecifiedMailItemsAction, KTGetItemsAction)

} // namespace kestrune
