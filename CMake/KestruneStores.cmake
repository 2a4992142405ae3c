# Stores and the applications that read them, which only Kestrune's own build makes.

# kestrune_add_store(<name> [LIBRARIES <lib>...])
#
# Makes the module of a store, the target <name>Store, of the sources in the current folder.
function(kestrune_add_store name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES")
    file(GLOB files CONFIGURE_DEPENDS *.cpp)
    add_library(${name}Store MODULE ${files})
    target_link_libraries(${name}Store PRIVATE Kestrune::Kestrune ${arg_LIBRARIES})
    set_target_properties(${name}Store PROPERTIES PREFIX "" OUTPUT_NAME ${name}
        LIBRARY_OUTPUT_DIRECTORY "${KESTRUNE_SYSTEM_DIR}/Library/Stores")
    file(RELATIVE_PATH destination "${CMAKE_BINARY_DIR}" "${KESTRUNE_SYSTEM_DIR}/Library/Stores")
    kestrune_install_target(${name}Store DESTINATION "${destination}")
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_BUNDLES ${name}Store)
endfunction()

# kestrune_add_store_application(<name> [PATH <bundle folder>] [SOURCES <file>...] [LIBRARIES <lib>...])
#
# Builds <name>.app, an application without windows that scripts read the user's data through: the Info.plist and the
# Resources folder (with its Scripting.plist) of the current folder, its Library folder (such as the application's
# definition in Library/Kestrune) and a module of the sources, which may use Bundles/Applications/Support. It goes into
# the system's Applications folder, where `Applications::withName` finds it, unless PATH says otherwise.
function(kestrune_add_store_application name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PATH" "SOURCES;LIBRARIES")
    if(NOT arg_PATH)
        set(arg_PATH "${KESTRUNE_SYSTEM_DIR}/Applications/${name}.app")
    endif()
    if(NOT TARGET KestruneStoreApplicationSupport)
        file(GLOB support CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Bundles/Applications/Support/*.cpp")
        add_library(KestruneStoreApplicationSupport STATIC ${support})
        target_link_libraries(KestruneStoreApplicationSupport PUBLIC Kestrune::Kestrune)
    endif()
    kestrune_add_bundle(${name} PATH "${arg_PATH}" SOURCES ${arg_SOURCES}
        LIBRARIES KestruneStoreApplicationSupport ${arg_LIBRARIES})
    kestrune_bundle_destination(destination "${arg_PATH}")
    if(destination)
        set(installation INSTALL "${destination}/Contents")
    endif()
    kestrune_copy_files(${name}Files FROM "${CMAKE_CURRENT_SOURCE_DIR}" TO "${arg_PATH}/Contents" ${installation}
        FILES Library/*)
endfunction()
