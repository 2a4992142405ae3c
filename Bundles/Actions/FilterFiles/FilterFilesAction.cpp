#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QFileInfo>

namespace kestrune {

/// Keeps the files and folders that it is given and that meet its criteria, and adds what meets them inside the
/// folders that it is given.
class FilterFilesAction : public _KTPredicateEditorAction {
public:
    FilterFilesAction()
    {
        const auto& factory = _KTTavrinItemsRowTemplateFactory::sharedInstance();
        setPerItemTypeInfo({ { .acceptsTypes = { TypeId::CocoaPath },
            .formattingStringsFilename = "TavrinItemsPredicateEditor",
            .rowTemplates = factory.rowTemplatesForItemType(TypeId::CocoaPath),
            .name = "Filter Files",
            .itemTag = 0,
            .factory = &factory } });
    }

    Value runWithInput(const Value& input, Error* error) override
    {
        const auto criteria = evaluationPredicate(error);
        const auto text
            = criteria ? _KTRowTemplateFactory::generateMetadataDescriptionForPredicate(criteria) : std::nullopt;
        if (criteria && !text)
            reportError(error, KTErrorWithMessage(KTLocalized("These criteria cannot be searched for.")));
        const auto query = text ? MetadataQuery::withText(*text, error) : std::nullopt;
        if (!query)
            return {};

        std::stop_source stopping;
        const Subscription stopped = whenStopped([stopping]() mutable { stopping.request_stop(); });
        Array output;
        for (const QString& path : input.toStringList()) {
            const QFileInfo item(path);
            if (item.isDir())
                output.appendAll(Array(query->search({ item.absoluteFilePath() }, stopping.get_token())));
            else if (query->matches(item.absoluteFilePath()))
                output.append(item.absoluteFilePath());
        }
        return output;
    }
};
KT_REGISTER_ACTION(FilterFilesAction, _KTPredicateEditorAction)

} // namespace kestrune
