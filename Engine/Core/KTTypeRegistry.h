#pragma once

#include "Engine/Core/KTType.h"

#include <QHash>
#include <QMap>

#include <mutex>

namespace kestrune {

class Image;

/// The `kestruneTypeID`s that code refers to.
namespace KTTypeID {
inline constexpr char Unknown[] = "com.vantrel.Kestrune.unknown";
inline constexpr char Nothing[] = "com.vantrel.Kestrune.nothing";
inline constexpr char Text[] = "com.vantrel.Kestrune.text";
inline constexpr char RichText[] = "com.vantrel.Kestrune.text.rtf";
inline constexpr char URL[] = "com.vantrel.Kestrune.text.url";
inline constexpr char Address[] = "com.vantrel.Kestrune.text.address";
inline constexpr char PhoneNumber[] = "com.vantrel.Kestrune.text.phoneNumber";
inline constexpr char Date[] = "com.vantrel.Kestrune.text.date";
inline constexpr char EmailAddress[] = "com.vantrel.Kestrune.text.emailAddress";
inline constexpr char WebContent[] = "com.vantrel.Kestrune.webContent";
inline constexpr char FileSystemObject[] = "com.vantrel.Kestrune.fileSystemObject";
} // namespace KTTypeID

/// How the results view gets the picture of an object.
enum class KTImageRepresentationType {
    /// From `KTTypeRegistry::imageRepresentationForObject`.
    Image,
    /// By taking the object as the path of a file.
    Path,
};

/// The data types that a user can pick for a service, and the name and picture of anything that a workflow produces.
///
/// Installed applications are asked for their types once, at the first question that needs more than the "Unknown"
/// and "Nothing" types. Safe on any thread.
class KTTypeRegistry {
public:
    using Types = QList<std::shared_ptr<KTType>>;

    static KTTypeRegistry& sharedTypeRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    std::shared_ptr<KTType> unknownType() const { return m_unknownType; }
    std::shared_ptr<KTType> nothingType() const { return m_nothingType; }
    /// Null for an identifier that names no type.
    std::shared_ptr<KTType> typeWithKestruneIdentifier(const QString& identifier) const;

    /// The basic types under their `KTTypeCategory`, each list in the order in which it is shown.
    QMap<QString, Types> categorizedBasicTypes() const;
    QStringList appBundleIDsDeclaringTypes() const;
    Types typesForApplicationWithBundleIdentifier(const QString& bundleID) const;

    /// The delimiter stands between the items of a list descriptor. May wait for another application.
    QString humanReadableNameForObject(const Value& object, const QString& delimiter = {}) const;
    /// A null image for an object that has no picture of its own.
    Image imageRepresentationForObject(const Value& object) const;
    KTImageRepresentationType imageRepresentationTypeForObject(const Value& object) const;

private:
    struct GeneratedTypes {
        QMap<QString, Types> basicByCategory;
        QMap<QString, Types> customByApplication;
        QHash<QString, std::shared_ptr<KTType>> byIdentifier;
    };

    KTTypeRegistry();

    const GeneratedTypes& generatedTypes() const;

    const std::shared_ptr<KTType> m_unknownType;
    const std::shared_ptr<KTType> m_nothingType;
    mutable std::once_flag m_generation;
    mutable GeneratedTypes m_generatedTypes;
};

} // namespace kestrune
