#pragma once

namespace kestrune {

/// Keys of an action bundle's Info.plist. Those that go into the definition unchanged are `KTActionKey`s.
namespace KTInfoKey {
inline constexpr char Name[] = "KTName";
inline constexpr char Application[] = "KTApplication";
inline constexpr char Category[] = "KTCategory";
inline constexpr char Keywords[] = "KTKeywords";
inline constexpr char Description[] = "KTDescription";
inline constexpr char DefaultParameters[] = "KTDefaultParameters";
inline constexpr char Warning[] = "KTWarning";
inline constexpr char IconName[] = "KTIconName";
inline constexpr char CanShowWhenRun[] = "KTCanShowWhenRun";
inline constexpr char CanShowSelectedItemsWhenRun[] = "KTCanShowSelectedItemsWhenRun";
inline constexpr char PrincipalClass[] = "NSPrincipalClass";
inline constexpr char MainNibFile[] = "NSMainNibFile";
inline constexpr char Copyright[] = "NSHumanReadableCopyright";
inline constexpr char ShortVersion[] = "CFBundleShortVersionString";
} // namespace KTInfoKey

/// Keys that only an action's caching dictionary has. The rest of it is `KTInfoKey`s and `KTActionKey`s.
namespace KTCachingKey {
inline constexpr char BundlePath[] = "BundlePath";
inline constexpr char IconPath[] = "KTIconPath";
inline constexpr char Warning[] = "Warning";
} // namespace KTCachingKey

} // namespace kestrune
