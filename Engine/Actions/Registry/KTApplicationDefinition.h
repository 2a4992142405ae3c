#pragma once

#include "Platform/Objects/Value.h"

#include <QMap>

namespace kestrune {

class Bundle;
class KTAbstractAction;
class KTVariable;

/// What a ".definition" file says of one scriptable application: the objects that can be searched in it, the scripts
/// that do so, its variables and types, and which actions it shows when it hosts the library. Main thread only.
///
/// There are two forms of the file. Both read the same through this class, except in `definition`.
class KTApplicationDefinition : public Object {
public:
    using Actions = QList<std::shared_ptr<KTAbstractAction>>;

    /// From a property-list file, or a bundle that holds a "definition.plist". Null when there is none to read.
    static std::shared_ptr<KTApplicationDefinition> createWithDefinitionURL(const QUrl& url);
    /// The bundle may be null.
    KTApplicationDefinition(const Dictionary& definition, std::shared_ptr<Bundle> bundle);

    /// Has no application name, type names or property list.
    std::shared_ptr<KTApplicationDefinition> copy();

    /// The property list as it was read.
    Dictionary definition() const { return m_definition; }
    /// Null for a plain file.
    std::shared_ptr<Bundle> bundle() const { return m_bundle; }
    /// The newer form, and the older.
    bool isQuenmarDefinition() const { return !version().isNil(); }
    bool isBrisalDefinition() const { return !isQuenmarDefinition(); }
    Value version() const { return m_definition["KTDocumentVersion"]; }
    bool isDeprecated() const { return m_definition["KTDeprecated"].toBool(); }

    const QString& applicationName() const { return m_applicationName; }
    const QString& localizedApplicationName() const { return m_localizedApplicationName; }
    const QString& iconName() const { return m_iconName; }
    /// The templates that the find and filter actions fill in.
    Dictionary scripts() const { return m_scripts; }
    /// The display names of the types that the application defines, by identifier.
    const QMap<QString, QString>& registryTypes() const { return m_registryTypes; }

    /// One dictionary for each class of object that can be searched: "KTName", "KTPluralName", "KTContainer",
    /// "KTAccepts", "KTProvides" and "KTProperties" (each with "KTName" and "KTType", perhaps "key", "enumeration" and
    /// "tooltip").
    Array elements() const { return m_elements; }
    /// The first element that has the name under the key, which is "KTName" when empty.
    std::optional<Dictionary> dictionaryForElementName(const QString& name, const QString& key = {}) const;

    /// What the library offers for the application. Made when first asked for.
    QList<std::shared_ptr<KTVariable>> variables();

    /// The application's own versions of the generic actions, made by the generic-action loader when first asked for.
    /// Those of a deprecated definition are deprecated.
    Actions definedActions();
    void setDefinedActions(Actions actions);

    QStringList allowedIdentifiers() const;
    QStringList allowedApplicationNames() const;
    QStringList disallowedIdentifiers() const;
    QStringList disallowedApplicationNames() const;
    /// Those of the actions that the four lists above let through. All of them when nothing is expressly allowed.
    Actions filterLibraryActions(const Actions& actions) const;

    QString description() const override;

private:
    void readNames(const QString& declaredName);
    void readTypeNames();
    QString localized(const QString& text) const;

    Dictionary m_definition;
    std::shared_ptr<Bundle> m_bundle;
    QString m_applicationName;
    QString m_localizedApplicationName;
    QString m_iconName;
    Dictionary m_scripts;
    Array m_elements;
    QMap<QString, QString> m_registryTypes;
    std::optional<QList<std::shared_ptr<KTVariable>>> m_variables;
    Actions m_definedActions;
    bool m_didLoadDefinedActions = false;
};

} // namespace kestrune
