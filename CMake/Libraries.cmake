# The two libraries. A source file's place decides which one it joins: Platform/Widgets and every Views folder are
# KestruneViews, the folders below Platform/Stores are modules of their own, and all the rest is Kestrune.
file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
    Platform/*.cpp Engine/*.cpp Application/*.cpp WorkflowServiceRunner/*.cpp)
list(FILTER files EXCLUDE REGEX "^Platform/Stores/[^/]+/")

set(views_pattern "^Platform/Widgets/|/Views/")
set(engine_files ${files})
list(FILTER engine_files EXCLUDE REGEX "${views_pattern}")
set(views_files ${files})
list(FILTER views_files INCLUDE REGEX "${views_pattern}")

add_library(Kestrune SHARED ${engine_files})
add_library(Kestrune::Kestrune ALIAS Kestrune)
target_include_directories(Kestrune PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>" "$<INSTALL_INTERFACE:include/kestrune>")
# Bundles built elsewhere compile the headers as the libraries do.
target_compile_features(Kestrune PUBLIC cxx_std_20)
target_compile_definitions(Kestrune PUBLIC QT_NO_KEYWORDS)
target_link_libraries(Kestrune PUBLIC Qt6::Core PRIVATE ICU::uc ICU::i18n PkgConfig::Sodium ${CMAKE_DL_LIBS})
target_precompile_headers(Kestrune PRIVATE ${KESTRUNE_COMMON_HEADERS})

add_library(KestruneViews SHARED ${views_files})
add_library(Kestrune::Views ALIAS KestruneViews)
set_target_properties(KestruneViews PROPERTIES EXPORT_NAME Views)
target_link_libraries(KestruneViews PUBLIC Kestrune Qt6::Widgets PRIVATE Qt6::Svg Qt6::UiTools)
target_precompile_headers(KestruneViews PRIVATE ${KESTRUNE_COMMON_HEADERS} ${KESTRUNE_WIDGET_HEADERS})
set_target_properties(KestruneViews PROPERTIES AUTOMOC ON)
# Ninja runs moc again only when a file that it already knows has changed, and a source that was just added is none.
# It does know every included script, so one is made to change with the list of sources.
file(CONFIGURE OUTPUT ViewSources.cmake CONTENT "# ${views_files}")
include("${CMAKE_CURRENT_BINARY_DIR}/ViewSources.cmake")

# The plug-in interface version. Raise it when a change to the headers breaks compiled bundles: they record it when they
# are linked, and those of another version are then refused in place of crashing.
set(interface_version 1)
set_target_properties(Kestrune KestruneViews PROPERTIES SOVERSION ${interface_version})
set_source_files_properties(Platform/System/BundleCode.cpp Engine/Core/KTViewsLibrary.cpp PROPERTIES
    COMPILE_DEFINITIONS KESTRUNE_INTERFACE_VERSION="${interface_version}")

# Installed with their headers and a CMake package, for building bundles against them.
set_target_properties(Kestrune KestruneViews PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS Kestrune KestruneViews EXPORT KestruneTargets LIBRARY DESTINATION lib)
file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
    Platform/*.h Engine/*.h Application/*.h WorkflowServiceRunner/*.h)
list(FILTER headers EXCLUDE REGEX "^Platform/Stores/[^/]+/")
foreach(header IN LISTS headers)
    cmake_path(GET header PARENT_PATH folder)
    install(FILES "${header}" DESTINATION "include/kestrune/${folder}")
endforeach()
