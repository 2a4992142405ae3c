#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QSet>

namespace kestrune {

/// Keeps the files and folders that it is given and that meet its criteria, and adds what meets them inside the
/// folders that it is given. The search stays inside those folders: links are items of their own, never followed.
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
        QStringList folders;
        QStringList files;
        for (const QString& given : input.toStringList()) {
            // By the bytes of the name, which Qt could lose. A folder given by a link is searched.
            const QString path = FileNames::absolutePath(given);
            const auto status = FileNames::status(path, true);
            (status && S_ISDIR(status->st_mode) ? folders : files).append(path);
        }
        // The files first, then one search of all the folders, so that a folder inside another, or given twice, and
        // a file given that is also inside a folder, are each in the output once.
        QStringList output;
        QSet<QString> kept;
        for (const QString& file : files) {
            if (!kept.contains(file) && query->matches(file)) {
                output.append(file);
                kept.insert(file);
            }
        }
        for (const QString& path : query->search(folders, stopping.get_token())) {
            if (!kept.contains(path))
                output.append(path);
        }
        return Array(output);
    }
};
KT_REGISTER_ACTION(FilterFilesAction, _KTPredicateEditorAction)

} // namespace kestrune
