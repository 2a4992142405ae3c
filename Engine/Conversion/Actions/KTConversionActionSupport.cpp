/*
 * Declares names and types on conversion actions, and turns URLs and strings into local paths for
 * those that look at files.
 */
#include "Engine/Conversion/Actions/KTConversionActionSupport.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/FileNames.h"

namespace kestrune {

void declareConversion(KTAction& action, const QString& acceptedType, const QString& providedType)
{
    const auto listOf = [](const QString& type) {
        return Dictionary { { KTTypeKey::Types, Array { type } }, { KTTypeKey::Container, KTListContainer } };
    };
    action.setCategories({ KTLocalized("Conversion/Filter") });
    action.setApplications({ KTLocalized("Kestrune") });
    action.setProvidesDictionary(listOf(providedType));
    action.setAcceptsDictionary(listOf(acceptedType));
}

void nameAndDeclareConversion(KTAction& action, const Dictionary& definition, const QString& name,
    const QString& acceptedType, const QString& providedType)
{
    if (!definition.containsKey(KTActionKey::Name))
        action.setName(name);
    // Either key alone keeps the recipe's types out, so a definition with only accepted types is
    // not completed with the provided one.
    if (!definition.containsKey(KTActionKey::Accepts) && !definition.containsKey(KTActionKey::Provides))
        declareConversion(action, acceptedType, providedType);
}

// Percent escapes become raw bytes before the text is made, so "a%20b" gives "a b". A URL with
// another scheme, or with a host other than "localhost", gives an empty string.
QString localPathOfURL(const QUrl& url)
{
    const bool namesFile = url.isLocalFile() || url.scheme().isEmpty();
    const bool isOnThisMachine = url.host().isEmpty() || url.host() == "localhost";
    // By the bytes of the path, which may not be UTF-8.
    const QString path = FileNames::text(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return namesFile && isOnThisMachine ? path : QString();
}

QString localPathOfItem(const Value& item)
{
    return item.isUrl() ? localPathOfURL(item.toUrl()) : item.toString();
}

} // namespace kestrune
