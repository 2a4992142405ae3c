#pragma once

#include <QString>

namespace kestrune {

/// Keys of an action bundle's Info.plist. Those that go into the definition unchanged are `KTActionKey`s.
namespace KTInfoKey {
inline const QString Name = QStringLiteral("KTName");
inline const QString Application = QStringLiteral("KTApplication");
inline const QString Category = QStringLiteral("KTCategory");
inline const QString Keywords = QStringLiteral("KTKeywords");
inline const QString Description = QStringLiteral("KTDescription");
inline const QString DefaultParameters = QStringLiteral("KTDefaultParameters");
inline const QString Warning = QStringLiteral("KTWarning");
inline const QString IconName = QStringLiteral("KTIconName");
inline const QString CanShowWhenRun = QStringLiteral("KTCanShowWhenRun");
inline const QString CanShowSelectedItemsWhenRun = QStringLiteral("KTCanShowSelectedItemsWhenRun");
inline const QString PrincipalClass = QStringLiteral("NSPrincipalClass");
inline const QString MainNibFile = QStringLiteral("NSMainNibFile");
inline const QString Copyright = QStringLiteral("NSHumanReadableCopyright");
inline const QString ShortVersion = QStringLiteral("CFBundleShortVersionString");
} // namespace KTInfoKey

/// Keys that only an action's caching dictionary has. The rest of it is `KTInfoKey`s and `KTActionKey`s.
namespace KTCachingKey {
inline const QString BundlePath = QStringLiteral("BundlePath");
inline const QString IconPath = QStringLiteral("KTIconPath");
inline const QString Warning = QStringLiteral("Warning");
} // namespace KTCachingKey

} // namespace kestrune
