#pragma once

#include <QHash>
#include <QMap>
#include <QUrl>

#include <memory>
#include <mutex>

namespace kestrune {

class KTApplicationDefinition;

/// Finds and keeps the application definitions, and knows the display names of data types.
///
/// Any thread may be the first to ask for the registry, and may ask it for the names of types. All other use is on
/// the main thread.
class KTApplicationRegistry {
public:
    static KTApplicationRegistry& sharedApplicationRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// By unlocalised name; null when there is none. The first call also loads the system's deprecated definitions.
    std::shared_ptr<KTApplicationDefinition> definitionForApplicationName(const QString& name);
    /// The definition that lies inside the host application, or null.
    std::shared_ptr<KTApplicationDefinition> definitionForMainBundle() const;
    /// Those loaded so far, in the order of their names.
    QStringList applicationNames() const { return m_definitionRegistry.keys(); }
    QList<std::shared_ptr<KTApplicationDefinition>> applicationDefinitions() const;

    bool loadDefinitionAtURL(const QUrl& url);
    /// Takes the place of an earlier definition of the same application.
    void loadDefinition(const std::shared_ptr<KTApplicationDefinition>& definition);
    void loadDeprecatedSystemDefinitionsIfNeeded();
    bool didLoadDeprecatedDefinitions() const { return m_didLoadDeprecatedDefinitions; }

    /// For a type that nothing describes: empty when first asked, and the identifier itself from then on.
    QString nameForDefinedType(const QString& type);
    void setNameForDefinedType(const QString& name, const QString& type);

    /// The path of the application, else of the library's own picture of it, else the empty string.
    static QString imagePathKeyForApplicationWithName(const QString& name);

    /// Where the definitions are that are loaded at once, and those that wait, each in the order of loading.
    static QList<QUrl> externalDefinitionURLs();
    static QList<QUrl> deprecatedSystemDefinitionURLs();

private:
    KTApplicationRegistry();

    void _loadDefinitionsAtURLS(const QList<QUrl>& urls);

    QMap<QString, std::shared_ptr<KTApplicationDefinition>> m_definitionRegistry;
    bool m_didLoadDeprecatedDefinitions = false;

    std::mutex m_typeMutex;
    QHash<QString, QString> m_typeNames;
};

} // namespace kestrune
