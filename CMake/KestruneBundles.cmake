# kestrune_copy_files(<target> FROM <folder> TO <folder> FILES <glob>...)
#
# Keeps copies of files up to date as part of a target. The globs are relative to FROM and match at any depth.
function(kestrune_copy_files target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM;TO" "FILES")
    list(TRANSFORM arg_FILES PREPEND "${arg_FROM}/")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${arg_FROM}" ${arg_FILES})
    foreach(file IN LISTS files)
        add_custom_command(OUTPUT "${arg_TO}/${file}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${arg_FROM}/${file}" "${arg_TO}/${file}"
            DEPENDS "${arg_FROM}/${file}"
            COMMENT "Copying ${file}"
            VERBATIM)
        target_sources(${target} PRIVATE "${arg_TO}/${file}")
    endforeach()
endfunction()

# kestrune_add_bundle(<target> PATH <bundle folder> [PROGRAM] [FROM <folder>] [SOURCES <file>...] [LIBRARIES <lib>...]
#     [VIEW_SOURCES <file>...])
#
# Builds a bundle from the Info.plist and the Resources folder in FROM, by default the current folder. The sources
# become Contents/Linux/<target>, which is what "CFBundleExecutable" must name: a shared object, or with PROGRAM an
# executable. A bundle without sources has no code. The view sources, which alone may use widgets, become
# Contents/Linux/<target>Views, which is what "KTViewExecutable" must name.
function(kestrune_add_bundle target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PROGRAM" "PATH;FROM" "SOURCES;LIBRARIES;VIEW_SOURCES")
    get_filename_component(arg_FROM "./${arg_FROM}" ABSOLUTE)
    set(contents "${arg_PATH}/Contents")

    add_custom_target(${target}Files ALL)
    kestrune_copy_files(${target}Files FROM "${arg_FROM}" TO "${contents}" FILES Info.plist Resources/*)

    if(NOT arg_SOURCES)
        add_custom_target(${target} ALL)
    else()
        if(arg_PROGRAM)
            add_executable(${target} ${arg_SOURCES})
        else()
            add_library(${target} MODULE ${arg_SOURCES})
        endif()
        target_link_libraries(${target} PRIVATE Kestrune::Kestrune ${arg_LIBRARIES})
        set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ""
            LIBRARY_OUTPUT_DIRECTORY "${contents}/Linux" RUNTIME_OUTPUT_DIRECTORY "${contents}/Linux")
    endif()
    add_dependencies(${target} ${target}Files)

    if(arg_VIEW_SOURCES)
        add_library(${target}Views MODULE ${arg_VIEW_SOURCES})
        target_link_libraries(${target}Views PRIVATE Kestrune::Views)
        set_target_properties(${target}Views PROPERTIES PREFIX "" SUFFIX "" LIBRARY_OUTPUT_DIRECTORY "${contents}/Linux")
        set_property(GLOBAL APPEND PROPERTY KESTRUNE_BUNDLES ${target}Views)
    endif()
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_BUNDLES ${target})
endfunction()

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
    kestrune_copy_files(${name}Files FROM "${CMAKE_CURRENT_SOURCE_DIR}" TO "${arg_PATH}/Contents" FILES Library/*)
endfunction()
