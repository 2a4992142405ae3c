/*
 * Supplies the two tables of texts and functions through which the same browsing code can serve
 * actions or variables. The helpers above the tables do the work for one kind each: they put
 * assets on a pasteboard, test whether it holds any, and add its content to a user's group. Assets
 * and groups arrive as base types and are cast to the type of their kind, so a table must be used
 * only with its own assets and with groups from its own createGroup.
 */
#include "Engine/Library/KTAssetKind.h"

#include "Application/KTActionsUserGroup.h"
#include "Application/KTVariablesUserGroup.h"
#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Library/KTLibrary.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Log.h"

namespace kestrune {
namespace {

// A template, so that each kind gets a plain function whose address fits the createGroup pointer.
template <class Group> KTGroup::Ptr createGroup(const QString& name)
{
    return std::make_shared<Group>(name);
}

// The cast to a reference throws std::bad_cast for an asset of another kind.
template <class Asset> KTDescriptionViewItem describe(const Object& asset)
{
    return dynamic_cast<const Asset&>(asset)._descriptionViewItem();
}

// Actions

/// Inside a `catch (...)`: the error that the exception carries, else one that gives its reason.
Error currentExceptionError()
{
    // Throwing again is what lets the handlers below sort the exception by type. With no exception
    // being handled, this statement would end the program.
    try {
        throw;
    } catch (const Exception& exception) {
        if (const auto own = exception.details()[ErrorKey::UnderlyingError].as<Error>())
            return *own;
    } catch (...) {
    }
    // Reached once the inner handlers have ended, so the current exception is again the one the
    // caller caught.
    return KTError(KTActionDamagedError, currentExceptionReason());
}

/// When an action cannot be loaded the drag carries the reason instead, which the workflow shows. The definitions are
/// in the order of the assets, so that a drop can tell which of them it took.
bool writeActions(const KTGroup::Assets& assets, QMimeData& pasteboard)
{
    KTPasteboardActions content;
    try {
        // All or nothing: the definitions gather in content and reach the pasteboard only after
        // the loop, so a failure at the third action leaves no trace of the first two.
        for (const auto& asset : assets)
            content.definitions.append(dynamic_cast<const KTAbstractAction&>(*asset)._definitionForPasteboard());
    } catch (...) {
        if (!KTPasteboardErrors::write(pasteboard, { currentExceptionError() }))
            Log::message("can't set error data");
        // True although no action was written, because the drag has to go ahead to deliver the
        // error.
        return true;
    }
    return !assets.isEmpty() && content.write(pasteboard);
}

bool canReadActions(const QMimeData& pasteboard)
{
    return KTPasteboardActions::read(pasteboard).has_value();
}

QList<bool> readActions(const QMimeData& pasteboard, KTGroup& group, const std::optional<KTIndexPath>&)
{
    QList<bool> taken;
    for (const Value& definition : KTPasteboardActions::read(pasteboard).value_or(KTPasteboardActions()).definitions)
        taken.append(dynamic_cast<KTActionsUserGroup&>(group).addCustomAction(definition.toDictionary()) != nullptr);
    return taken;
}

// Variables

bool writeVariables(const KTGroup::Assets& assets, QMimeData& pasteboard)
{
    Array variables;
    for (const auto& asset : assets) {
        auto variable = std::dynamic_pointer_cast<KTVariable>(asset);
        // A template is copied before its identifier is converted, so the one in the library stays
        // a template.
        if (variable->isTemplate()) {
            variable = variable->copy();
            variable->convertTemplateIdentifier();
        } else if (const auto whole
            = KTVariablesRegistry::sharedVariablesRegistry().variableWithAllChildrenWithUUID(variable->UUID())) {
            // The registry's variable with all its children goes out in place of the asset. One
            // the registry does not know is written as it is.
            variable = whole;
        }
        variables.append(variable);
    }
    return !assets.isEmpty() && KTPasteboardVariables::write(pasteboard, variables);
}

bool canReadVariables(const QMimeData& pasteboard)
{
    return !KTPasteboardVariables::read(pasteboard).isEmpty();
}

QList<bool> readVariables(const QMimeData& pasteboard, KTGroup& group, const std::optional<KTIndexPath>& groupPath)
{
    const KTVariableList variables = KTPasteboardVariables::read(pasteboard);
    // Unlike for actions, the result of adding is not looked at: each variable read counts as
    // taken.
    for (const auto& variable : variables)
        dynamic_cast<KTVariablesUserGroup&>(group).addCustomVariable(*variable, groupPath);
    return QList<bool>(variables.size(), true);
}

} // namespace

const KTAssetKind& KTAssetKind::actions()
{
    // Built on the first call, so the localized text is not looked up during static
    // initialization. Later calls return the same object.
    static const KTAssetKind kind {
        .name = "Actions",
        .pasteboardType = KTActionsPboardType,
        .addCommand = KTAddActionsCommand,
        .removalQuestion = KTLocalized("Are you sure you want to delete the selected actions from your library?"),
        .tree = []() -> KTLibraryTree& { return KTLibrary::sharedLibrary().actionsLibrary(); },
        .createGroup = kestrune::createGroup<KTActionsUserGroup>,
        .searchKeys = { { "applications", "keywords" }, { "name" } },
        .describe = kestrune::describe<KTAbstractAction>,
        .write = writeActions,
        .canRead = canReadActions,
        .read = readActions,
    };
    return kind;
}

const KTAssetKind& KTAssetKind::variables()
{
    // The function members are plain pointers, so a lambda used here must not capture anything.
    static const KTAssetKind kind {
        .name = "Variables",
        .pasteboardType = KTVariablesPboardType,
        .addCommand = KTAddVariablesCommand,
        .removalQuestion = KTLocalized("Are you sure you want to delete the selected variables from your library?"),
        .tree = []() -> KTLibraryTree& { return KTLibrary::sharedLibrary().variablesLibrary(); },
        .createGroup = kestrune::createGroup<KTVariablesUserGroup>,
        .searchKeys = { {}, { "userDescription", "name" } },
        .describe = kestrune::describe<KTVariable>,
        .write = writeVariables,
        .canRead = canReadVariables,
        .read = readVariables,
    };
    return kind;
}

} // namespace kestrune
