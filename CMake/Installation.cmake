# What `cmake --install` adds to the programs, libraries and bundles that install themselves: the CMake package, and
# the documents and examples for those who write actions. Tests, benchmarks and their bundles are not installed.
include(CMakePackageConfigHelpers)

set(package lib/cmake/Kestrune)
install(EXPORT KestruneTargets NAMESPACE Kestrune:: DESTINATION "${package}")
write_basic_package_version_file(KestruneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES CMake/KestruneConfig.cmake CMake/KestruneBundles.cmake
    "${PROJECT_BINARY_DIR}/KestruneConfigVersion.cmake" DESTINATION "${package}")

set(documents share/doc/kestrune)
install(FILES README.md DESTINATION "${documents}")
install(DIRECTORY Docs/ DESTINATION "${documents}/Docs")
install(DIRECTORY Examples/ DESTINATION "${documents}/Examples" USE_SOURCE_PERMISSIONS)
