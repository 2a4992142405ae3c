// The properties of a KTAction, most of which are one key of its definition.

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/Bundle.h"

namespace kestrune {

namespace {

constexpr char shortVersionKey[] = "CFBundleShortVersionString";
constexpr char copyrightKey[] = "NSHumanReadableCopyright";

void setUnlessEmpty(Dictionary definition, const QString& key, const QString& text)
{
    if (!text.isEmpty())
        definition.set(key, text);
}

/// A dictionary of the Info.plist, with its texts in the user's language.
Dictionary localizedTexts(const Bundle& bundle, const QString& key)
{
    const Dictionary texts = bundle.infoDictionary()[key].toDictionary();
    overwriteEntriesFromDictionary(texts, bundle.localizedInfoDictionary());
    return texts;
}

} // namespace

// Identity

QString KTAction::UUID() const
{
    return definition()[KTActionKey::UUID].toString();
}

void KTAction::setUUID(const QString& uuid)
{
    setUnlessEmpty(definition(), KTActionKey::UUID, uuid);
}

void KTAction::generateUUIDs()
{
    setUUID(createUUID());
}

QString KTAction::inputUUID() const
{
    return definition()[KTActionKey::InputUUID].toString();
}

void KTAction::setInputUUID(const QString& uuid)
{
    setUnlessEmpty(definition(), KTActionKey::InputUUID, uuid);
}

QString KTAction::outputUUID() const
{
    return definition()[KTActionKey::OutputUUID].toString();
}

void KTAction::setOutputUUID(const QString& uuid)
{
    setUnlessEmpty(definition(), KTActionKey::OutputUUID, uuid);
}

QString KTAction::errorUUID() const
{
    return definition()[KTActionKey::ErrorUUID].toString();
}

void KTAction::setErrorUUID(const QString& uuid)
{
    setUnlessEmpty(definition(), KTActionKey::ErrorUUID, uuid);
}

QString KTAction::bundleIdentifier() const
{
    return definition()[KTActionKey::BundleIdentifier].toString();
}

QString KTAction::bundlePath() const
{
    return definition()[KTActionKey::BundlePath].toString();
}

std::shared_ptr<KTWorkflow> KTAction::workflow() const
{
    return read(m_workflow).lock();
}

void KTAction::setWorkflow(std::weak_ptr<KTWorkflow> workflow)
{
    exchange(m_workflow, std::move(workflow));
}

// Description

QString KTAction::name() const
{
    if (const auto stored = definition()[KTActionKey::Name].asString())
        return *stored;
    const auto own = bundle();
    return own ? own->infoValue("KTName").toString() : QString();
}

void KTAction::setName(const std::optional<QString>& name)
{
    if (name && name == definition()[KTActionKey::Name].asString())
        return;
    definition().set(KTActionKey::Name, name.value_or("Unknown name"));
    if (const auto owner = workflow()) {
        owner->actionWasRenamed(sharedFrom(this));
        owner->actionWasModified(sharedFrom(this));
    }
}

QString KTAction::comment() const
{
    return definition()[KTActionKey::Comment].toString();
}

void KTAction::setComment(const QString& comment)
{
    definition().set(KTActionKey::Comment, comment);
    if (const auto owner = workflow())
        owner->actionWasModified(sharedFrom(this));
}

QString KTAction::summary() const
{
    return definition()[KTActionKey::Summary].toString();
}

void KTAction::setSummary(const QString& summary)
{
    definition().set(KTActionKey::Summary, summary);
}

QString KTAction::userDescription() const
{
    return definition()[KTActionKey::UserDescription].toString();
}

void KTAction::setUserDescription(const QString& description)
{
    definition().set(KTActionKey::UserDescription, description);
}

QStringList KTAction::categories() const
{
    return definition()[KTActionKey::Category].toStringList();
}

void KTAction::setCategories(const QStringList& categories)
{
    definition().set(KTActionKey::Category, Array(categories));
}

QStringList KTAction::applications() const
{
    return definition()[KTActionKey::Application].toStringList();
}

void KTAction::setApplications(const QStringList& applications)
{
    definition().set(KTActionKey::Application, Array(applications));
}

QStringList KTAction::unlocalizedApplications() const
{
    return definition()[KTActionKey::UnlocalizedApplications].toStringList();
}

QStringList KTAction::keywords() const
{
    return definition()[KTActionKey::Keywords].toStringList();
}

void KTAction::setKeywords(const std::optional<QStringList>& keywords)
{
    definition().set(KTActionKey::Keywords, keywords ? Value(Array(*keywords)) : Value());
}

QString KTAction::helpLocation() const
{
    return definition()[KTActionKey::HelpPath].toString();
}

void KTAction::setHelpLocation(const QString& location)
{
    definition().set(KTActionKey::HelpPath, location);
}

qint64 KTAction::helpType() const
{
    return definition()[KTActionKey::HelpType].toInteger();
}

void KTAction::setHelpType(qint64 type)
{
    definition().set(KTActionKey::HelpType, type);
}

QStringList KTAction::replacementActions() const
{
    return definition()[KTActionKey::ReplacementActions].toStringList();
}

Dictionary KTAction::descriptionDictionary() const
{
    const auto own = bundle();
    Dictionary texts = own ? localizedTexts(*own, "KTDescription") : Dictionary();
    setUnlessEmpty(texts, shortVersionKey, describedVersion());
    setUnlessEmpty(texts, copyrightKey, copyrightString());
    return texts;
}

QString KTAction::describedVersion() const
{
    const auto own = bundle();
    return version().isEmpty() && own ? own->infoValue(shortVersionKey).toString() : version();
}

QString KTAction::copyrightString() const
{
    const auto own = bundle();
    return own ? own->infoValue(copyrightKey).toString() : QString();
}

Dictionary KTAction::warningDictionary() const
{
    const auto own = bundle();
    if (!own)
        return {};
    Dictionary warning = localizedTexts(*own, "KTWarning");
    // The level is no text, and no translation may change it.
    warning.set("Level", own->infoDictionary()["KTWarning"]["Level"]);
    return warning;
}

Image KTAction::iconOfSize(Value& cache, KTImageSize size) const
{
    if (const auto kept = read(cache).as<Image>(); kept && *kept)
        return *kept;
    const QString path = iconPath();
    if (path.isEmpty())
        return {};
    Image image = KTImageRegistry::sharedImageRegistry().imageForURL(QUrl::fromLocalFile(path), size);
    exchange(cache, image);
    return image;
}

Image KTAction::icon() const
{
    return iconOfSize(m_icon, KTImageSize::Small);
}

void KTAction::setIcon(const Image& icon)
{
    const auto change = changing("icon");
    exchange(m_icon, icon);
}

Image KTAction::largeIcon() const
{
    return iconOfSize(m_largeIcon, KTImageSize::Large);
}

void KTAction::setLargeIcon(const Image& icon)
{
    const auto change = changing("largeIcon");
    exchange(m_largeIcon, icon);
}

// What the registry and the library know

bool KTAction::isGenericAction() const
{
    return definition()[KTActionKey::GenericAction].toBool();
}

bool KTAction::isCustomAction() const
{
    return definition()[KTActionKey::IsCustom].toBool();
}

void KTAction::setCustomAction(bool isCustom)
{
    definition().set(KTActionKey::IsCustom, isCustom);
}

Array KTAction::customActionVariablePropertyLists() const
{
    return definition()[KTActionKey::VariablePropertyLists].toArray();
}

void KTAction::setCustomActionVariablePropertyLists(const std::optional<Array>& propertyLists)
{
    definition().set(KTActionKey::VariablePropertyLists, propertyLists);
}

Array KTAction::requiredResources() const
{
    return definition()[KTActionKey::RequiredResources].toArray();
}

void KTAction::setRequiredResources(const Array& resources)
{
    definition().set(KTActionKey::RequiredResources, resources);
}

Array KTAction::resourceFailures() const
{
    return definition()[KTActionKey::ResourceFailures].toArray();
}

void KTAction::setResourceFailures(const Array& failures)
{
    definition().set(KTActionKey::ResourceFailures, failures);
}

QDateTime KTAction::dateAdded() const
{
    const Value date = definition()[KTActionKey::DateAdded];
    return date.isDate() ? date.toDate() : QDateTime({ 1, 1, 1 }, { 0, 0 }, Qt::UTC);
}

void KTAction::setDateAdded(const QDateTime& date)
{
    definition().set(KTActionKey::DateAdded, date);
}

qint64 KTAction::useCount() const
{
    return definition()[KTActionKey::UseCount].toInteger();
}

void KTAction::setUseCount(qint64 count)
{
    definition().set(KTActionKey::UseCount, count);
}

// The user's options

bool KTAction::isDisabled() const
{
    return definition()[KTActionKey::Disabled].toBool();
}

void KTAction::setDisabled(bool isDisabled)
{
    definition().set(KTActionKey::Disabled, isDisabled);
    if (const auto owner = workflow())
        owner->actionDidChangeEnabledState(sharedFrom(this));
}

bool KTAction::ignoresInput() const
{
    return definition()[KTActionKey::IgnoresInput].toBool();
}

void KTAction::setIgnoresInput(bool ignoresInput)
{
    definition().set(KTActionKey::IgnoresInput, ignoresInput);
}

bool KTAction::isStartAction() const
{
    return definition()[KTActionKey::StartAction].toBool();
}

void KTAction::setAsStartAction(bool isStartAction)
{
    definition().set(KTActionKey::StartAction, isStartAction);
}

bool KTAction::showWhenRun() const
{
    return definition()[KTActionKey::ShowWhenRun].toBool();
}

void KTAction::setShowWhenRun(bool showWhenRun)
{
    definition().set(KTActionKey::ShowWhenRun, showWhenRun);
}

bool KTAction::canShowWhenRun() const
{
    return definition()[KTActionKey::CanShowWhenRun].toBool() && hasView();
}

void KTAction::setCanShowWhenRun(bool canShow)
{
    definition().set(KTActionKey::CanShowWhenRun, canShow);
}

bool KTAction::canShowSelectedItemsWhenRun() const
{
    return definition()[KTActionKey::CanShowSelectedItemsWhenRun].toBool();
}

void KTAction::setCanShowSelectedItemsWhenRun(bool canShow)
{
    definition().set(KTActionKey::CanShowSelectedItemsWhenRun, canShow);
}

bool KTAction::showOnlySelectedItemsWhenRun() const
{
    return definition()[KTActionKey::ShowOnlySelectedItemsWhenRun].toBool();
}

void KTAction::setShowOnlySelectedItemsWhenRun(bool showOnlySelected)
{
    definition().set(KTActionKey::ShowOnlySelectedItemsWhenRun, showOnlySelected);
}

QStringList KTAction::selectedShowWhenRunItemNames() const
{
    return definition()[KTActionKey::SelectedShowWhenRunItemNames].toStringList();
}

void KTAction::setSelectedShowWhenRunItemNames(const QStringList& names)
{
    definition().set(KTActionKey::SelectedShowWhenRunItemNames, Array(names));
}

// Types and values

std::optional<Dictionary> KTAction::acceptsDictionary() const
{
    return definition()[KTActionKey::Accepts].asDictionary();
}

void KTAction::setAcceptsDictionary(const std::optional<Dictionary>& dictionary)
{
    definition().set(KTActionKey::Accepts, dictionary);
}

std::optional<Dictionary> KTAction::providesDictionary() const
{
    return definition()[KTActionKey::Provides].asDictionary();
}

void KTAction::setProvidesDictionary(const std::optional<Dictionary>& dictionary)
{
    definition().set(KTActionKey::Provides, dictionary);
}

std::optional<Dictionary> KTAction::atRunAcceptsDictionary() const
{
    return definition()[KTActionKey::AtRunAccepts].asDictionary();
}

void KTAction::setAtRunAcceptsDictionary(const std::optional<Dictionary>& dictionary)
{
    definition().set(KTActionKey::AtRunAccepts, dictionary);
}

std::optional<Dictionary> KTAction::atRunProvidesDictionary() const
{
    return definition()[KTActionKey::AtRunProvides].asDictionary();
}

void KTAction::setAtRunProvidesDictionary(const std::optional<Dictionary>& dictionary)
{
    definition().set(KTActionKey::AtRunProvides, dictionary);
}

Dictionary KTAction::arguments() const
{
    return definition()[KTActionKey::Arguments].toDictionary();
}

void KTAction::setArguments(const Dictionary& arguments)
{
    definition().set(KTActionKey::Arguments, arguments);
}

Value KTAction::value() const
{
    return definition().value(KTActionKey::Value, "");
}

void KTAction::setValue(const Value& value)
{
    definition().set(KTActionKey::Value, value.isNil() ? Value("") : value);
}

// The last run

bool KTAction::hasBeenRun() const
{
    return definition()[KTActionKey::HasBeenRun].toBool();
}

void KTAction::setHasBeenRun(bool hasBeenRun)
{
    definition().set(KTActionKey::HasBeenRun, hasBeenRun);
}

std::optional<qint64> KTAction::errorNumber() const
{
    const Value number = definition()[KTActionKey::LastErrorNumber];
    return number.isNil() ? std::nullopt : std::optional(number.toInteger());
}

void KTAction::setErrorNumber(std::optional<qint64> number)
{
    definition().set(KTActionKey::LastErrorNumber, number);
}

std::optional<QString> KTAction::errorString() const
{
    return definition()[KTActionKey::LastErrorString].asString();
}

void KTAction::setErrorString(const std::optional<QString>& text)
{
    definition().set(KTActionKey::LastErrorString, text);
}

Range KTAction::errorRange() const
{
    return Range::fromString(definition()[KTActionKey::LastErrorRange].toString());
}

void KTAction::setErrorRange(const Range& range)
{
    definition().set(KTActionKey::LastErrorRange, range.isFound() ? Value(range.toString()) : Value());
}

Value KTAction::proxyErrorNumber() const
{
    return definition()[KTActionKey::LastErrorNumber];
}

Value KTAction::proxyErrorString() const
{
    return definition()[KTActionKey::LastErrorString];
}

Value KTAction::proxyErrorRange() const
{
    return definition()[KTActionKey::LastErrorRange];
}

} // namespace kestrune
