#pragma once

#include "Engine/Variables/KTVariableGrouping.h"

namespace kestrune {

/// The variables that belong to no workflow: a template of each kind, the built-in variables, those that application
/// definitions declare, and those that the user has stored.
///
/// Templates and built-in variables have new UUIDs in every process. Safe on any thread; the groupings are for the
/// main thread.
class KTVariablesRegistry {
public:
    static KTVariablesRegistry& sharedVariablesRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// In the order in which they were registered.
    KTVariableList variables() const;
    bool didLoadAllVariables() const { return m_didLoadAllVariables; }

    /// Empty: the user's stored variables are among `variables`, and nothing is filed here. Kept for hosts that ask.
    KTVariableList customVariables() const { return {}; }

    /// These three answer null when there is no such variable.
    std::shared_ptr<KTVariable> variableWithUUID(const QString& uuid) const;
    std::shared_ptr<KTVariable> variableWithIdentifier(const QString& identifier) const;
    /// First makes the registered variables that a stored text embeds into its children, at every depth.
    std::shared_ptr<KTVariable> variableWithAllChildrenWithUUID(const QString& uuid) const;

    /// A new variable with the icon of its identifier, not registered. Null without a name or an identifier.
    static std::shared_ptr<KTVariable> variableWithName(
        const std::optional<QString>& name, const QString& identifier, const Value& value);

    /// These touch no file. A variable takes the place of any other with its UUID.
    void addVariable(const std::shared_ptr<KTVariable>& variable);
    void addVariables(const KTVariableList& variables);
    void removeVariable(const std::shared_ptr<KTVariable>& variable);
    void removeVariables(const KTVariableList& variables);
    /// In this stored form a text embeds a built-in variable as "$(" + identifier + ")".
    void addVariablesWithPropertyLists(const Array& propertyLists);

    /// Registers a variable in the stored form and, if it is editable, writes its file.
    void addCustomVariableDictionary(const Dictionary& propertyList);
    /// Register or unregister the editable ones among the variables, and write or remove their files.
    void reallyAddVariables(const KTVariableList& variables);
    void reallyRemoveVariables(const KTVariableList& variables);

    /// What the library makes its groups of. Worked out once. Categories are sorted by name.
    const QList<KTVariableGrouping>& variablesByCategory();
    const QList<KTVariableGrouping>& variablesByApplication();

    static QStringList templateVariableIdentifiers();
    static QStringList builtInVariableIdentifiers();
    static QStringList userVariableIdentifiers();
    static QStringList dateAndTimeVariableIdentifiers();
    static QStringList locationsVariableIdentifiers();
    static QStringList systemVariableIdentifiers();
    static QStringList textAndDataVariableIdentifiers();
    static QStringList utilitiesVariableIdentifiers();

    static Image iconForVariableWithIdentifier(const QString& identifier);
    static Image largeIconForVariableWithIdentifier(const QString& identifier);
    static QString pathForLargeIconForVariableWithIdentifier(const QString& identifier);

private:
    KTVariablesRegistry();

    void loadAllVariables();
    void loadVariablesFromDisk();
    void _setupVariable(KTVariable& variable) const;

    mutable std::mutex m_mutex;
    KTVariableList m_variables;
    std::optional<QList<KTVariableGrouping>> m_variablesByCategory;
    std::optional<QList<KTVariableGrouping>> m_variablesByApplication;
    bool m_didLoadAllVariables = false;
};

} // namespace kestrune
