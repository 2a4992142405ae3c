/*
 * Checks an action's required resources, and the action that its warning offers, against what is
 * installed. A table picks the check by the resource's type, and an empty `Error` means that
 * nothing is missing. Application versions stay in the loader once looked up, whereas answers
 * about actions last only for one outermost question. That second store also ends the recursion
 * when actions require each other.
 */
#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Locations.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

// How the loader checks that what an action needs is on the computer.

namespace kestrune {

namespace {

constexpr char resourceKey[] = "Resource";
constexpr char displayNameKey[] = "Display Name";

/// The version with every run of digits at one width, so that it sorts as text: 10.10 after 10.2.
QString sortable(const QString& version)
{
    // The two alternatives cover every character, so nothing is lost; only digit runs are captured
    // and padded. "10.2" and "10.10" then differ first at ...02 against ...10, and "1.05" equals
    // "1.5". Qt does not shorten a run of more than 20 digits, so the ordering holds up to that
    // width.
    static const QRegularExpression runs("(\\d+)|\\D+");
    constexpr int width = 20;

    QString text;
    for (const QRegularExpressionMatch& run : runs.globalMatch(version))
        text += run.hasCaptured(1) ? run.captured().rightJustified(width, u'0') : run.captured();
    return text;
}

Value displayNameOf(const Dictionary& resource)
{
    // Without a display name, the message shows the resource's own identifier, such as the bundle
    // identifier or creator code.
    return resource.value(displayNameKey, resource[resourceKey]);
}

Error missingApplicationError(const KTAbstractAction& action, const Dictionary& resource)
{
    return KTActionLoadingError(KTRequiredApplicationMissingError, action.name(),
        KTLocalized("The action \\U201C%@\\U201D could not be loaded because the application \\U201C%@\\U201D was not "
                    "found.",
            action.name(), displayNameOf(resource)),
        KTLocalized("Try installing the application."));
}

Error checkApplicationVersion(const KTAbstractAction& action, const Dictionary& resource, const QString& installed)
{
    // The required version is the lowest that will do, so an equal one passes. `description()`
    // gives text even if the version was declared as a number.
    const Value required = resource["Version"];
    // A version that is not known cannot be shown to be too old.
    if (required.isNil() || installed.isEmpty() || sortable(required.description()) <= sortable(installed))
        return {};
    return KTActionLoadingError(KTRequiredApplicationTooOldError, action.name(),
        KTLocalized("The action \\U201C%@\\U201D could not be loaded because the application \\U201C%@\\U201D is the "
                    "wrong version.",
            action.name(), displayNameOf(resource)),
        KTLocalized("Try upgrading the application to version %@ or later.", required));
}

} // namespace

QList<Error> KTActionLoader::validationErrorsForActionResourcesWithAction(const KTAbstractAction& action)
{
    using Check = Error (KTActionLoader::*)(const KTAbstractAction&, const Dictionary&);
    // A type that is not in the table gives a null member pointer, and the resource then counts as
    // present. A new kind of resource needs an entry here as well as its method.
    static const QHash<QString, Check> checks {
        { "file", &KTActionLoader::validateFileResourcesForAction },
        { "application", &KTActionLoader::validateApplicationResourcesForAction },
        { "creator code", &KTActionLoader::validateCreatorResourcesForAction },
        { "action", &KTActionLoader::validateActionResourcesForAction },
    };

    QList<Error> errors;
    for (const Value& resource : action.requiredResources()) {
        const Check check = checks.value(resource["Type"].toString());
        if (const Error error = check ? (this->*check)(action, resource.toDictionary()) : Error())
            errors.append(error);
    }
    return errors;
}

Error KTActionLoader::validateFileResourcesForAction(const KTAbstractAction& action, const Dictionary& resource)
{
    // A resource that names no path demands nothing. The path is resolved before the test, but the
    // message shows it as declared.
    const auto path = resource[resourceKey].asString();
    if (!path || QFileInfo::exists(Locations::resolve(*path)))
        return {};
    return KTActionLoadingError(KTRequiredFileMissingError, action.name(),
        KTLocalized("The action \\U201C%@\\U201D could not be loaded because the file \\U201C%@\\U201D was not found.",
            action.name(), *path),
        KTLocalized("Try to locate the file."));
}

Error KTActionLoader::validateApplicationResourcesForAction(const KTAbstractAction& action, const Dictionary& resource)
{
    const auto identifier = resource[resourceKey].asString();
    if (!identifier)
        return {};
    // Three answers are kept apart: no entry means not asked yet, an entry of `nullopt` means not
    // installed, and an empty version means installed without saying which. An identifier once
    // looked up is not looked up again.
    auto known = m_applicationVersions.constFind(*identifier);
    if (known == m_applicationVersions.cend()) {
        const auto application = Applications::withIdentifier(*identifier);
        known = m_applicationVersions.insert(
            *identifier, application ? std::optional(application->version) : std::nullopt);
    }
    // An application that does not say its version is still there: a desktop entry never says one.
    const std::optional<QString>& version = *known;
    return version ? checkApplicationVersion(action, resource, *version) : missingApplicationError(action, resource);
}

Error KTActionLoader::validateCreatorResourcesForAction(const KTAbstractAction& action, const Dictionary& resource)
{
    const auto code = resource[resourceKey].asString();
    if (!code)
        return {};
    // Unlike the lookup by identifier, this one is made afresh each time.
    const auto application = Applications::withCreatorCode(*code);
    return application ? checkApplicationVersion(action, resource, application->version)
                       : missingApplicationError(action, resource);
}

Error KTActionLoader::validateActionResourcesForAction(const KTAbstractAction& action, const Dictionary& resource)
{
    const auto identifier = resource[resourceKey].asString();
    if (!identifier || isActionAvailable(*identifier))
        return {};

    // The detailed text needs a display name. Without one the error keeps the description it was
    // made with, rather than showing a bare identifier.
    Error error = KTActionLoadingError(KTRequiredActionMissingError, action.name());
    if (!resource.containsKey(displayNameKey))
        return error;
    return error.withDetail(ErrorKey::Description,
        KTLocalized(
            "The action \\U201C%@\\U201D could not be loaded because the action \\U201C%@\\U201D was not found.",
            action.name(), resource[displayNameKey]));
}

Error KTActionLoader::validateWarningActionsForAction(const KTAbstractAction& action)
{
    const Dictionary warning = action.warningDictionary();
    // Only levels 1 and 2 are checked. At another level, or when the warning names no action,
    // there is nothing to look for.
    const qint64 level = warning["Level"].toInteger();
    const QString identifier = warning["Action"].toString();
    if ((level != 1 && level != 2) || identifier.isEmpty() || isActionAvailable(identifier))
        return {};
    return KTActionLoadingError(KTRequiredActionMissingError, action.name());
}

bool KTActionLoader::isActionAvailable(const QString& identifier)
{
    // Answers a question already met in this chain, including one that is still being worked out
    // further up the stack.
    if (const auto known = m_availableActions.constFind(identifier); known != m_availableActions.cend())
        return *known;

    // Whether this is the outermost call must be noted before the first insertion, while the store
    // is still empty. The guard empties it on every way out, exceptions included, so the next
    // question sees actions installed meanwhile.
    const auto forget = qScopeGuard([this, isOutermost = m_availableActions.isEmpty()] {
        if (isOutermost)
            m_availableActions.clear();
    });
    // Looking an action up checks its own requirements, which may lead back to it. Such a circle lacks nothing.
    m_availableActions.insert(identifier, true);
    const bool isAvailable = actionWithBundleIdentifier(identifier) != nullptr;
    // Inserted anew, not written through an earlier iterator, since nested calls may have grown
    // the hash. It replaces the provisional true.
    m_availableActions.insert(identifier, isAvailable);
    return isAvailable;
}

} // namespace kestrune
