#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Actions/Loading/KTActionSecAssess.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Platform/Objects/Exception.h"

#include <QSet>

// How the loader rebuilds an action from its entry in a document.

namespace kestrune {

namespace {

namespace Key = KTActionKey;

/// Whether a saved key is taken over, as unknown ones are. What describes the bundle is for the installed bundle to
/// say, even where it says nothing; and what belongs to one run, or to the library, is not carried over.
bool isRestored(const QString& key)
{
    static const QSet<QString> excluded { Key::BundleIdentifier, Key::GenericBundleIdentifier, Key::GenericAction,
        Key::ClassName, Key::BundleVersion, Key::Deprecated, Key::ReplacementActions, Key::RequiredResources,
        Key::NibPath, Key::Assistant, Key::UnlocalizedApplications, Key::Accepts, Key::Provides, Key::AtRunProvides,
        Key::Arguments, Key::SelectedInputType, Key::SelectedOutputType, Key::RuntimeParameters,
        Key::VariablePropertyLists, Key::LastErrorNumber, Key::LastErrorString, Key::LastErrorRange, Key::IsCustom,
        Key::UseCount, Key::DateAdded };
    return !excluded.contains(key);
}

void mergeSavedEntry(Dictionary definition, const Dictionary& saved)
{
    if (const auto parameters = saved[Key::Parameters].asDictionary())
        definition.ensureDictionary(Key::Parameters).addEntries(parameters->deepCopy());
    for (const auto& [key, value] : saved) {
        if (!definition.containsKey(key) && isRestored(key))
            definition.set(key, value.deepCopy());
    }

    const QString version = saved[Key::ActionVersion].toString();
    if (const QString prefix = KTVariablesVersionPrefix; version.startsWith(prefix) && version != prefix)
        definition.set(Key::ActionVersion, version.mid(prefix.size()));
}

/// The generic bundle's identifier, which a document saves as the bundle identifier and a pasteboard keeps apart.
QString genericIdentifierOf(const Dictionary& saved)
{
    return saved.value(Key::GenericBundleIdentifier, saved[Key::BundleIdentifier]).toString();
}

/// The definition of the application whose version of the generic action the entry was saved from: the one that the
/// action's parameter "fromApplication" names, or else the last of its applications that has a definition.
std::shared_ptr<KTApplicationDefinition> findGenericApplication(const Dictionary& saved)
{
    auto& applications = KTApplicationRegistry::sharedApplicationRegistry();
    if (const QString named = saved[Key::Parameters]["fromApplication"].toString(); !named.isEmpty()) {
        if (auto definition = applications.definitionForApplicationName(named))
            return definition;
    }
    std::shared_ptr<KTApplicationDefinition> found;
    for (const QString& key : { Key::UnlocalizedApplications, Key::Application }) {
        for (const QString& name : saved[key].toStringList()) {
            if (auto definition = applications.definitionForApplicationName(name))
                found = std::move(definition);
        }
        if (found)
            break;
    }
    return found;
}

/// The application's own version of the generic action, which a proxy answers for without loading its action.
std::shared_ptr<KTAbstractAction> findGenericSource(
    const Dictionary& saved, const std::shared_ptr<KTApplicationDefinition>& application)
{
    const QString identifier = formatString("%@.%@", genericIdentifierOf(saved), application->applicationName());
    const auto actions = application->definedActions();
    const auto match = std::ranges::find(actions, identifier, &KTAbstractAction::bundleIdentifier);
    return match != actions.end() ? *match : nullptr;
}

/// Answers the generic source, if there is one.
std::shared_ptr<KTAbstractAction> specializeGenericAction(Dictionary definition, const Dictionary& saved)
{
    for (const QString& key : { Key::Application, Key::UnlocalizedApplications })
        definition.set(key, saved.value(key, definition[key]).deepCopy());

    const auto application = findGenericApplication(saved);
    auto source = application ? findGenericSource(saved, application) : nullptr;
    if (source) {
        const QStringList replacements = source->replacementActions();
        definition.set(Key::GenericBundleIdentifier, genericIdentifierOf(saved));
        definition.set(Key::BundleIdentifier, source->bundleIdentifier());
        definition.set(Key::Application, Array(source->applications()));
        definition.set(Key::UnlocalizedApplications, Array(source->unlocalizedApplications()));
        definition.set(Key::BundleVersion, source->bundleVersion());
        definition.set(Key::Accepts, Value(source->acceptsDictionary()).deepCopy());
        definition.set(Key::Provides, Value(source->providesDictionary()).deepCopy());
        definition.set(Key::ReplacementActions, replacements.isEmpty() ? Value() : Array(replacements));
        // An entry that was saved before the action named its application by this parameter.
        Dictionary parameters = definition.ensureDictionary(Key::Parameters);
        if (parameters["fromApplication"].toString().isEmpty())
            parameters.set("fromApplication", application->applicationName());
    }
    return source;
}

std::shared_ptr<KTAction> instantiate(const ClassInfo& actionClass, const Dictionary& definition)
{
    std::shared_ptr<KTAction> action;
    const bool isMade = logExceptions([&] {
        action = std::static_pointer_cast<KTAction>(actionClass.create());
        action->initWithDefinition(definition, true);
    });
    if (!isMade)
        return nullptr;
    if (action->UUID().isEmpty())
        action->generateUUIDs();
    action->setHasBeenRun(false);
    return action;
}

/// What the user should know of an action that did load. No error when there is nothing to say.
Error warningFor(const std::shared_ptr<KTAction>& action, const QString& installedVersion)
{
    const auto warning = [&](KTErrorCode code, const char* text, const QString& suggestion) {
        return KTError(code, KTLocalized(text, action->name()), {}, suggestion).withDetail(KTActionErrorKey, action);
    };

    if (action->isDeprecated()) {
        return warning(KTActionDeprecatedError, "The action \\U201C%@\\U201D is deprecated.",
            action->deprecatedReplacementActionsStringAsHTML(false));
    }
    const int order = kt_compareToVersion(action->definition()[Key::ActionVersion].toString(), installedVersion);
    if (order > 0) {
        return warning(KTSavedWithNewerActionWarning,
            "The workflow was saved with a newer version of the action \\U201C%@.\\U201D Some behavior may have "
            "changed.",
            KTLocalized("Check that the workflow behaves as expected by running it with the older version of the "
                        "action installed on this system."));
    }
    if (order < 0) {
        return warning(KTSavedWithOlderActionWarning,
            "The workflow was saved with an older version of the action \\U201C%@.\\U201D Some behavior may have "
            "changed.",
            KTLocalized("Check that the workflow behaves as expected by running it with the newer version of the "
                        "action installed on this system."));
    }
    return {};
}

void restoreConnectionPoints(const std::shared_ptr<KTAction>& action, const Dictionary& saved)
{
    if (action->acceptsInput() && !action->hasInput())
        action->addInputConnectionPoint(KTConnectionPoint::inputConnectionPointWithAction(action));
    if (action->providesOutput() && !action->hasOutput())
        action->addOutputConnectionPoint(KTConnectionPoint::outputConnectionPointWithAction(action));

    // The installed version may no longer declare a type that was chosen with another.
    if (const QString type = saved[Key::SelectedInputType].toString(); action->_acceptsTypes().contains(type))
        action->setSelectedInputType(type);
    if (const QString type = saved[Key::SelectedOutputType].toString(); action->_providesTypes().contains(type))
        action->setSelectedOutputType(type);
}

} // namespace

std::shared_ptr<KTAction> KTActionLoader::actionWithPropertyList(const Dictionary& propertyList, Error* error)
{
    const QString savedName = propertyList[Key::Name].toString();
    const auto refuse = [&](const Error& reason) {
        reportError(error, reason);
        return nullptr;
    };

    Error refusal;
    const auto bundle = bundleForActionWithPropertyList(propertyList, &refusal);
    if (!bundle)
        return refuse(refusal ? refusal : KTActionLoadingError(KTActionNotFoundError, savedName));
    // Assessed here too, so that a refusal names the action as the document does, and not as the bundle would like.
    if (!KTActionSecAssess::secAssessAction(savedName, QUrl::fromLocalFile(bundle->path()), error))
        return nullptr;

    const Dictionary definition = definitionForActionWithBundle(*bundle).value_or(Dictionary());
    mergeSavedEntry(definition, propertyList);
    const bool isGeneric = propertyList[Key::GenericAction].toBool();
    const auto genericSource = isGeneric ? specializeGenericAction(definition, propertyList) : nullptr;

    const ClassInfo* actionClass = classForActionWithBundle(*bundle, error);
    if (!actionClass)
        return nullptr;
    auto action = instantiate(*actionClass, definition);
    if (!action)
        return refuse(KTActionLoadingError(KTActionCreationError, savedName));
    if (genericSource && genericSource->isDeprecated())
        action->_setIsDeprecated(true);

    const QList<Error> failures = validationErrorsForActionResourcesWithAction(*action);
    action->setResourceFailures(Array(failures));
    if (!failures.isEmpty())
        return refuse(failures.first());

    const QString installedVersion = genericSource ? genericSource->bundleVersion() : action->bundleVersion();
    if (const Error warning = error ? warningFor(action, installedVersion) : Error())
        reportError(error, warning);
    action->definition().set(Key::ActionVersion, installedVersion.isEmpty() ? Value() : installedVersion);

    restoreConnectionPoints(action, propertyList);
    return action;
}

} // namespace kestrune
