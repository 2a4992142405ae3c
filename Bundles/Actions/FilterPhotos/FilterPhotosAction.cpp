#include "Bundles/Actions/Support/ItemsFilterAction.h"
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"

namespace kestrune {

constexpr char PhotoType[] = "com.vantrel.lumisto.photo-object";

/// Keeps the photos or albums of the photo library that meet its criteria. Photos are tested by what the media
/// browser and their files tell.
class FilterPhotosAction : public ItemsFilterAction {
public:
    FilterPhotosAction()
        : ItemsFilterAction("Lumisto", factory(), "LumistoPhotosPredicateEditor",
            { { PhotoType, "Filter Photos" }, { "com.vantrel.lumisto.album-object", "Filter Albums" } })
    {
    }

private:
    static const _KTLumistoItemsRowTemplateFactory& factory()
    {
        return _KTLumistoItemsRowTemplateFactory::sharedInstance();
    }

    std::optional<QList<ScriptingObject>> filter(
        const QList<ScriptingObject>& objects, const Predicate& criteria, Error* error) const override
    {
        if (itemType() != PhotoType)
            return ItemsFilterAction::filter(objects, criteria, error);
        const auto records = factory().filterPhotos(objects, criteria, error);
        if (!records)
            return {};
        QList<ScriptingObject> photos;
        for (const auto& record : *records)
            photos.append(record.scriptingBridgePhoto);
        return photos;
    }
};
KT_REGISTER_ACTION(FilterPhotosAction, _KTPredicateEditorAction)

} // namespace kestrune
