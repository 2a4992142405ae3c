/*
 * Finds the pieces of a text that belong to a chosen type. A table made in the constructor ties
 * each type identifier to a detector kind, an optional filter and a localized name. Each lookup
 * goes through `typeForIdentifier`, whose null result becomes an empty name or an error. The table
 * does not change after construction.
 */
#include "Engine/Core/KTTextDetector.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTTypeRegistry.h"

namespace kestrune {
namespace {

// Web and e-mail addresses share the detector kind for links, and this filter picks out the
// latter. The URL type has no filter, so it takes "mailto" links too.
bool isEmailAddress(const DataDetector::Match& link)
{
    return link.url.scheme().compare("mailto", Qt::CaseInsensitive) == 0;
}

} // namespace

KTTextDetector::KTTextDetector()
    : m_types {
        { KTTypeID::Address, DataDetector::Kind::Address },
        { KTTypeID::Date, DataDetector::Kind::Date },
        { KTTypeID::URL, DataDetector::Kind::Link },
        { KTTypeID::EmailAddress, DataDetector::Kind::Link, isEmailAddress },
        { KTTypeID::PhoneNumber, DataDetector::Kind::PhoneNumber },
    }
{
    const KTTypeRegistry& registry = KTTypeRegistry::sharedTypeRegistry();
    // The registry's answer is used without a null test, so each identifier in the table must be
    // registered there.
    for (Type& type : m_types)
        type.localizedName
            = _KTKestruneFrameworkString({}, registry.typeWithKestruneIdentifier(type.identifier)->name());
}

const KTTextDetector& KTTextDetector::sharedTextDetector()
{
    // Made on the first call and not deleted, so the reference stays valid until the process ends.
    static const auto& detector = *new KTTextDetector;
    return detector;
}

QStringList KTTextDetector::supportedTypeIdentifiers() const
{
    QStringList identifiers;
    for (const Type& type : m_types)
        identifiers.append(type.identifier);
    return identifiers;
}

QString KTTextDetector::localizedNameForTypeIdentifier(const QString& identifier) const
{
    const Type* type = typeForIdentifier(identifier);
    return type ? type->localizedName : QString();
}

std::optional<QStringList> KTTextDetector::matchesInString(
    const QString& text, const QString& identifier, Error* error) const
{
    const Type* type = typeForIdentifier(identifier);
    if (!type) {
        reportError(
            error, KTError(KTGeneralError, KTLocalized("Text of the type “%@” cannot be detected.", identifier)));
        return std::nullopt;
    }

    QStringList texts;
    for (const DataDetector::Match& match : DataDetector::find(type->textCheckingType, text)) {
        if (!type->textCheckingResultHandler || type->textCheckingResultHandler(match))
            texts.append(match.text);
    }
    // A text without matches gives an empty list, which is different from the missing value for an
    // unsupported type.
    return texts;
}

const KTTextDetector::Type* KTTextDetector::typeForIdentifier(const QString& identifier) const
{
    const auto found = std::ranges::find(m_types, identifier, &Type::identifier);
    return found == m_types.end() ? nullptr : &*found;
}

} // namespace kestrune
