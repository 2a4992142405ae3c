#pragma once

#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"

// The library's own bundle and its texts. Safe on any thread.

namespace kestrune {

/// The identifier of the editor application.
inline constexpr char KTKestruneBundleIdentifier[] = "com.vantrel.Kestrune";

/// The bundle with the library's string tables, forms and images.
std::shared_ptr<Bundle> _KTKestruneFrameworkBundle();

/// A text from one of the library's string tables ("Localizable" when the name is empty), or else the key.
QString _KTKestruneFrameworkString(const QString& table, const QString& key);

/// A text from the library's default table, filled with the arguments.
template <class... Arguments> QString KTLocalized(const QString& key, const Arguments&... arguments)
{
    return formatString(_KTKestruneFrameworkString({}, key), arguments...);
}

/// A message from the host's default table. The template takes the argument and then the quoted item; the marks
/// "%1$[", "%[" and "]@" around a stretch of it are removed. The item may be nil.
QString KTLocalizedStringWithTemplate(const QString& messageTemplate, const Value& item, const Value& argument);

/// The bundle from which saved applications are made, or null.
std::shared_ptr<Bundle> _KTKestruneApplicationStubBundle();

/// The item of that name in the folder that the user default "KTDebugDirectory" names, or the folder itself for no
/// name. Empty when the default is not set or there is no such item.
QString KTPathInDebugDirectory(const QString& name = {});

} // namespace kestrune
