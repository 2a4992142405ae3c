#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/System/DataDetector.h"

namespace kestrune {

/// Finds the addresses, dates, URLs, e-mail addresses or phone numbers in a text, for services that take one of these
/// kinds of text. Safe on any thread.
class KTTextDetector {
public:
    static const KTTextDetector& sharedTextDetector();

    QStringList supportedTypeIdentifiers() const;
    /// Empty for a type that is not supported.
    QString localizedNameForTypeIdentifier(const QString& identifier) const;

    /// The pieces of that type, as they are written and in order. Nothing, and an error, for an unsupported type.
    std::optional<QStringList> matchesInString(
        const QString& text, const QString& identifier, Error* error = nullptr) const;

private:
    struct Type {
        QString identifier;
        DataDetector::Kind textCheckingType;
        /// Which of the matches count; null for all.
        bool (*textCheckingResultHandler)(const DataDetector::Match& match) = nullptr;
        QString localizedName;
    };

    KTTextDetector();

    const Type* typeForIdentifier(const QString& identifier) const;

    QList<Type> m_types;
};

} // namespace kestrune
