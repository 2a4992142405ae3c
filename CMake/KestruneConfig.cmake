# The package of an installed Kestrune, for building bundles against it:
#
#   find_package(Kestrune 1.0 REQUIRED)
#   kestrune_add_bundle(SortLines PATH "${CMAKE_BINARY_DIR}/Sort Lines.action" SOURCES SortLinesAction.cpp)
#
# It gives the libraries as Kestrune::Kestrune and Kestrune::Views, and the functions of KestruneBundles.cmake.
include(CMakeFindDependencyMacro)
find_dependency(Qt6 6.4 COMPONENTS Core Widgets)

include("${CMAKE_CURRENT_LIST_DIR}/KestruneTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/KestruneBundles.cmake")
