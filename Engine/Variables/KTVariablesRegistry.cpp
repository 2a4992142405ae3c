#include "Engine/Variables/KTVariablesRegistry.h"

#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/MainThread.h"

#include <QDir>

namespace kestrune {

namespace {

using Entry = KTVariableTableEntry;
using Form = Entry::Form;
using Category = Entry::Category;

template <class Field> QStringList identifiersWith(Field Entry::*field, Field wanted)
{
    QStringList identifiers;
    for (const Entry& entry : Entry::all()) {
        if (entry.*field == wanted)
            identifiers.append(entry.identifier);
    }
    return identifiers;
}

KTVariableList editableAmong(KTVariableList variables)
{
    variables.removeIf([](const auto& variable) { return !variable || !variable->isEditable(); });
    return variables;
}

QString iconName(const QString& identifier, KTImageSize size)
{
    const Entry& entry = Entry::find(identifier);
    const QString family = entry.isEditable() || entry.form == Form::Template ? "Variable" : "SmartVariable";
    return family + (size == KTImageSize::Small ? "Small" : "Large");
}

Image variableIcon(const QString& identifier, KTImageSize size)
{
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed(iconName(identifier, size), "pdf", size);
}

using IconSource = std::function<Image(KTImageSize)>;

KTVariableGrouping grouping(const QString& name, const QString& type, const IconSource& icon)
{
    return { name, type, icon(KTImageSize::Small), icon(KTImageSize::Large), {} };
}

IconSource systemImage(const char* name)
{
    return std::bind_front(&KTImageRegistry::imageFromSystemNamed, &KTImageRegistry::sharedImageRegistry(), name);
}

IconSource libraryImage(const char* name, const char* type)
{
    return std::bind_front(
        &KTImageRegistry::imageFromFrameworkNamed, &KTImageRegistry::sharedImageRegistry(), name, type);
}

/// The library has a picture to stand in where the application is not installed.
IconSource applicationIcon(const char* name, const char* standIn)
{
    return [=](KTImageSize size) {
        const Image icon = KTImageRegistry::sharedImageRegistry().iconForApplicationName(name, size);
        return icon ? icon : libraryImage(standIn, "svg")(size);
    };
}

QList<KTVariableGrouping> calculateVariablesByCategory(const KTVariableList& variables)
{
    const struct {
        Category category;
        const char* name;
        const char* type;
        IconSource icon;
    } rows[] = {
        { Category::User, "User", "User", libraryImage("User", "tiff") },
        { Category::DateAndTime, "Date \\U0026 Time", "Date & Time", libraryImage("DateAndTime", "icns") },
        { Category::Locations, "Locations", "Locations", applicationIcon("Tavrin", "KTCategoryFilesAndFolders") },
        { Category::System, "System", "System", applicationIcon("System Preferences", "KTCategorySystem") },
        { Category::TextAndData, "Text \\U0026 Data", "Text & Data", applicationIcon("Scribwell", "KTCategoryText") },
        { Category::Utilities, "Utilities", "Utilities", libraryImage("KTCategoryUtilities", "tiff") },
    };

    QList<KTVariableGrouping> groupings;
    for (const auto& row : rows) {
        auto category = grouping(_KTKestruneFrameworkString("LibraryCategory", row.name), row.type, row.icon);
        for (const auto& variable : variables) {
            if (Entry::find(variable->identifier()).category != row.category)
                continue;
            variable->setIcon(variableIcon(variable->identifier(), KTImageSize::Small));
            category.variables.append(variable);
        }
        if (!category.variables.isEmpty())
            groupings.append(category);
    }
    std::ranges::sort(groupings, [](const auto& one, const auto& other) {
        return one.name.toCaseFolded().localeAwareCompare(other.name.toCaseFolded()) < 0;
    });
    return groupings;
}

QList<KTVariableGrouping> calculateVariablesByApplication()
{
    QMap<QString, KTVariableGrouping> groupings;
    for (const auto& definition : KTApplicationRegistry::sharedApplicationRegistry().applicationDefinitions()) {
        if (definition->variables().isEmpty())
            continue;
        const QString& name = definition->localizedApplicationName();
        if (!groupings.contains(name))
            groupings.insert(name, grouping(name, {}, systemImage("GenericFolderIcon")));
        groupings[name].variables += definition->variables();
    }
    return groupings.values();
}

} // namespace

namespace {

std::atomic<KTVariablesRegistry*> sharedRegistry = nullptr;

} // namespace

KTVariablesRegistry& KTVariablesRegistry::sharedVariablesRegistry()
{
    if (!sharedRegistry) {
        // Application definitions belong to the main thread. No other thread sees the registry before it is filled.
        MainThread::run([] {
            if (!sharedRegistry)
                sharedRegistry = new KTVariablesRegistry;
        });
    }
    return *sharedRegistry;
}

void KTVariablesRegistry::resetSharedForTesting()
{
    MainThread::run([] { sharedRegistry = nullptr; });
}

KTVariablesRegistry::KTVariablesRegistry()
{
    loadAllVariables();
    if (KTVariable::checkVariablesDirectoryOnDisk())
        loadVariablesFromDisk();
}

void KTVariablesRegistry::loadAllVariables()
{
    for (const QString& identifier : templateVariableIdentifiers() + builtInVariableIdentifiers()) {
        const Entry& entry = Entry::find(identifier);
        addVariable(std::make_shared<KTVariable>(entry.name().value_or(identifier), identifier, entry.defaultValue()));
    }
    for (const auto& definition : KTApplicationRegistry::sharedApplicationRegistry().applicationDefinitions())
        addVariables(definition->variables());
    m_didLoadAllVariables = true;
}

void KTVariablesRegistry::loadVariablesFromDisk()
{
    Array propertyLists;
    for (const QFileInfo& file : QDir(KTVariable::variablesDirectory()).entryInfoList(QDir::Files | QDir::Hidden))
        propertyLists.append(PropertyList::readFile(file.filePath()));
    addVariablesWithPropertyLists(propertyLists);
}

void KTVariablesRegistry::_setupVariable(KTVariable& variable) const
{
    variable.setIcon(iconForVariableWithIdentifier(variable.identifier()));
    QStringList childrenUUIDs;
    for (const QString& token : variableTokensIn(variable.value())) {
        if (Entry::find(token).form != Form::BuiltIn) {
            childrenUUIDs.append(token);
        } else if (const auto builtIn = variableWithIdentifier(token)) {
            variable.addChild(builtIn);
            variable.setValue(
                _replaceOccurrencesOfString(variable.value(), addVariableForm(token), builtIn->UUIDWithVariableForm()));
        }
    }
    variable.setChildrenUUIDs(childrenUUIDs);
}

// Looking up

KTVariableList KTVariablesRegistry::variables() const
{
    const std::lock_guard lock(m_mutex);
    return m_variables;
}

std::shared_ptr<KTVariable> KTVariablesRegistry::variableWithUUID(const QString& uuid) const
{
    const KTVariableList all = variables();
    const auto found = std::ranges::find(all, uuid, &KTVariable::UUID);
    return found != all.end() ? *found : nullptr;
}

std::shared_ptr<KTVariable> KTVariablesRegistry::variableWithIdentifier(const QString& identifier) const
{
    const KTVariableList all = variables();
    const auto found = std::ranges::find(all, identifier, &KTVariable::identifier);
    return found != all.end() ? *found : nullptr;
}

std::shared_ptr<KTVariable> KTVariablesRegistry::variableWithAllChildrenWithUUID(const QString& uuid) const
{
    auto root = variableWithUUID(uuid);
    if (!root)
        return nullptr;
    // Files that were edited by hand may form a cycle: each variable is visited once, and `addChild` leaves it open.
    KTVariableList met { root };
    for (qsizetype index = 0; index < met.size(); ++index) {
        const auto parent = met.at(index);
        for (const QString& childUUID : parent->childrenUUIDs()) {
            const auto child = variableWithUUID(childUUID);
            if (parent->addChild(child) && !met.contains(child))
                met.append(child);
        }
    }
    return root;
}

std::shared_ptr<KTVariable> KTVariablesRegistry::variableWithName(
    const std::optional<QString>& name, const QString& identifier, const Value& value)
{
    if (!name || identifier.isEmpty())
        return nullptr;
    auto variable = std::make_shared<KTVariable>(*name, identifier, value);
    variable->setIcon(iconForVariableWithIdentifier(identifier));
    return variable;
}

// Registering

void KTVariablesRegistry::addVariable(const std::shared_ptr<KTVariable>& variable)
{
    if (!variable)
        return;
    const std::lock_guard lock(m_mutex);
    const auto earlier = std::ranges::find(m_variables, variable->UUID(), &KTVariable::UUID);
    if (earlier != m_variables.end())
        *earlier = variable;
    else
        m_variables.append(variable);
}

void KTVariablesRegistry::addVariables(const KTVariableList& variables)
{
    for (const auto& variable : variables)
        addVariable(variable);
}

void KTVariablesRegistry::removeVariable(const std::shared_ptr<KTVariable>& variable)
{
    if (!variable)
        return;
    const std::lock_guard lock(m_mutex);
    m_variables.removeIf([uuid = variable->UUID()](const auto& registered) { return registered->UUID() == uuid; });
}

void KTVariablesRegistry::removeVariables(const KTVariableList& variables)
{
    for (const auto& variable : variables)
        removeVariable(variable);
}

void KTVariablesRegistry::addVariablesWithPropertyLists(const Array& propertyLists)
{
    for (const Value& propertyList : propertyLists) {
        if (!propertyList.isDictionary())
            continue;
        const auto variable = KTVariable::fromPropertyList(propertyList.toDictionary());
        _setupVariable(*variable);
        addVariable(variable);
    }
}

void KTVariablesRegistry::addCustomVariableDictionary(const Dictionary& propertyList)
{
    const auto variable = KTVariable::fromPropertyList(propertyList);
    // Before the set-up puts UUIDs that last only as long as this process into its value.
    variable->writeToDisk();
    _setupVariable(*variable);
    addVariable(variable);
}

void KTVariablesRegistry::reallyAddVariables(const KTVariableList& variables)
{
    for (const auto& variable : editableAmong(variables)) {
        addVariable(variable);
        variable->writeToDisk();
    }
}

void KTVariablesRegistry::reallyRemoveVariables(const KTVariableList& variables)
{
    for (const auto& variable : editableAmong(variables)) {
        removeVariable(variable);
        variable->removeFromDisk();
    }
}

// For the library

const QList<KTVariableGrouping>& KTVariablesRegistry::variablesByCategory()
{
    if (!m_variablesByCategory)
        m_variablesByCategory = calculateVariablesByCategory(variables());
    return *m_variablesByCategory;
}

const QList<KTVariableGrouping>& KTVariablesRegistry::variablesByApplication()
{
    if (!m_variablesByApplication)
        m_variablesByApplication = calculateVariablesByApplication();
    return *m_variablesByApplication;
}

QStringList KTVariablesRegistry::templateVariableIdentifiers()
{
    return identifiersWith(&Entry::form, Form::Template);
}

QStringList KTVariablesRegistry::builtInVariableIdentifiers()
{
    return identifiersWith(&Entry::form, Form::BuiltIn);
}

QStringList KTVariablesRegistry::userVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::User);
}

QStringList KTVariablesRegistry::dateAndTimeVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::DateAndTime);
}

QStringList KTVariablesRegistry::locationsVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::Locations);
}

QStringList KTVariablesRegistry::systemVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::System);
}

QStringList KTVariablesRegistry::textAndDataVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::TextAndData);
}

QStringList KTVariablesRegistry::utilitiesVariableIdentifiers()
{
    return identifiersWith(&Entry::category, Category::Utilities);
}

Image KTVariablesRegistry::iconForVariableWithIdentifier(const QString& identifier)
{
    return variableIcon(identifier, KTImageSize::Small);
}

Image KTVariablesRegistry::largeIconForVariableWithIdentifier(const QString& identifier)
{
    return variableIcon(identifier, KTImageSize::Large);
}

QString KTVariablesRegistry::pathForLargeIconForVariableWithIdentifier(const QString& identifier)
{
    const auto bundle = _KTKestruneFrameworkBundle();
    return bundle ? bundle->pathForImageResource(iconName(identifier, KTImageSize::Large)) : QString();
}

} // namespace kestrune
