# Everything found here comes from a package in packages.txt.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Widgets Svg UiTools Test)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
