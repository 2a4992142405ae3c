/*
 * Builds types from given fields or from an identifier that an application declares; the list of
 * application identifiers tells the two apart.
 */
#include "Engine/Core/KTType.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

KTType::Fields customTypeFields(const QString& customUTI)
{
    if (customUTI.isEmpty())
        assertionFailure("Custom UTI must be non-zero length string.");
    // An identifier without a description serves as its own name.
    const QString description = TypeIdentifiers::description(customUTI);
    return {
        .name = description.isEmpty() ? customUTI : description, .utiTypes = { customUTI }, .kestruneTypeID = customUTI
    };
}

} // namespace

KTType::KTType(Fields fields) : m_fields(std::move(fields)) { }

// The first entry in the list is what marks the type as custom and lets `addApplicationBundleID`
// add more. A repeated identifier is added again.
KTType::KTType(const QString& applicationBundleID, const QString& customUTI)
    : m_fields(customTypeFields(customUTI))
    , m_applicationBundleIDs { applicationBundleID }
{
}

void KTType::addApplicationBundleID(const QString& bundleID)
{
    if (isCustomApplicationType())
        m_applicationBundleIDs.append(bundleID);
}

QString KTType::description() const
{
    return formatString("<KTType 0x%lx name: %@ kestruneTypeID: %@ utiTypes: %@ category: %@>",
        reinterpret_cast<quintptr>(this), name(), kestruneTypeID(), Array(utiTypes()), category());
}

} // namespace kestrune
