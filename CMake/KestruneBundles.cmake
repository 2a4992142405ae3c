# Building bundles. Kestrune's own build and a project of actions that finds the installed Kestrune use the same
# functions: in the build of Kestrune, KESTRUNE_SYSTEM_DIR is set.

# kestrune_bundle_destination(<variable> <bundle folder>)
#
# Sets the variable to where `cmake --install` puts the bundle, below the prefix, or to nothing if it is not installed.
# A bundle of Kestrune's own is installed if it lies in KESTRUNE_SYSTEM_DIR, at the same place; one of another project
# goes straight into the prefix, which is then a Library folder.
function(kestrune_bundle_destination variable path)
    if(NOT DEFINED KESTRUNE_SYSTEM_DIR)
        cmake_path(GET path FILENAME name)
        set(${variable} "${name}" PARENT_SCOPE)
        return()
    endif()
    cmake_path(IS_PREFIX KESTRUNE_SYSTEM_DIR "${path}" NORMALIZE shipped)
    if(shipped)
        file(RELATIVE_PATH destination "${CMAKE_BINARY_DIR}" "${path}")
        set(${variable} "${destination}" PARENT_SCOPE)
    else()
        set(${variable} "" PARENT_SCOPE)
    endif()
endfunction()

# kestrune_install_target(<target> DESTINATION <folder>)
#
# Installs a program or a module of Kestrune's own build at the folder below the prefix, where it finds the libraries in
# lib by a path relative to itself, so that the prefix can move. Elsewhere the programs that load a module have
# already loaded the libraries.
function(kestrune_install_target target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "")
    if(DEFINED KESTRUNE_SYSTEM_DIR)
        set(libraries "/prefix/lib")
        cmake_path(RELATIVE_PATH libraries BASE_DIRECTORY "/prefix/${arg_DESTINATION}")
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${libraries}")
    endif()
    # A module is executable too, as it is in the build tree.
    set(permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    install(TARGETS ${target} LIBRARY DESTINATION "${arg_DESTINATION}" PERMISSIONS ${permissions}
        RUNTIME DESTINATION "${arg_DESTINATION}")
endfunction()

# kestrune_copy_files(<target> FROM <folder> TO <folder> [INSTALL <folder>] FILES <glob>...)
#
# Keeps copies of files up to date as part of a target. The globs are relative to FROM; one that names a folder, such as
# Resources/*, matches at any depth below it, and others only in FROM, so that a build folder inside FROM is left out.
# With INSTALL, `cmake --install` puts the files into that folder below the prefix as well, executables still executable.
function(kestrune_copy_files target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM;TO;INSTALL" "FILES")
    set(files "")
    foreach(glob IN LISTS arg_FILES)
        if(glob MATCHES "/")
            file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${arg_FROM}" "${arg_FROM}/${glob}")
        else()
            file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE "${arg_FROM}" "${arg_FROM}/${glob}")
        endif()
        list(APPEND files ${found})
    endforeach()
    set(installation "")
    foreach(file IN LISTS files)
        add_custom_command(OUTPUT "${arg_TO}/${file}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${arg_FROM}/${file}" "${arg_TO}/${file}"
            DEPENDS "${arg_FROM}/${file}"
            COMMENT "Copying ${file}"
            VERBATIM)
        target_sources(${target} PRIVATE "${arg_TO}/${file}")
        cmake_path(GET file PARENT_PATH folder)
        string(APPEND installation "file(INSTALL \"${arg_FROM}/${file}\" USE_SOURCE_PERMISSIONS "
            "DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${arg_INSTALL}/${folder}\")\n")
    endforeach()
    if(arg_INSTALL)
        install(CODE "${installation}")
    endif()
endfunction()

# kestrune_add_bundle(<target> PATH <bundle folder> [PROGRAM] [FROM <folder>] [SOURCES <file>...] [LIBRARIES <lib>...]
#     [VIEW_SOURCES <file>...])
#
# Builds a bundle from the Info.plist and the Resources folder in FROM, by default the current folder. The sources
# become Contents/Linux/<target>, which is what "CFBundleExecutable" must name: a shared object, or with PROGRAM an
# executable. A bundle without sources has no code. The view sources, which alone may use widgets, become
# Contents/Linux/<target>Views, which is what "KTViewExecutable" must name. `cmake --install` puts the bundle where
# kestrune_bundle_destination says.
function(kestrune_add_bundle target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PROGRAM" "PATH;FROM" "SOURCES;LIBRARIES;VIEW_SOURCES")
    get_filename_component(arg_FROM "./${arg_FROM}" ABSOLUTE)
    set(contents "${arg_PATH}/Contents")
    kestrune_bundle_destination(destination "${arg_PATH}")
    set(code "${destination}/Contents/Linux")
    if(destination)
        set(installation INSTALL "${destination}/Contents")
    endif()

    add_custom_target(${target}Files ALL)
    kestrune_copy_files(${target}Files FROM "${arg_FROM}" TO "${contents}" ${installation} FILES Info.plist Resources/*)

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
        if(destination)
            kestrune_install_target(${target} DESTINATION "${code}")
        endif()
    endif()
    add_dependencies(${target} ${target}Files)

    if(arg_VIEW_SOURCES)
        add_library(${target}Views MODULE ${arg_VIEW_SOURCES})
        target_link_libraries(${target}Views PRIVATE Kestrune::Views)
        set_target_properties(${target}Views PROPERTIES PREFIX "" SUFFIX "" LIBRARY_OUTPUT_DIRECTORY "${contents}/Linux")
        if(destination)
            kestrune_install_target(${target}Views DESTINATION "${code}")
        endif()
        set_property(GLOBAL APPEND PROPERTY KESTRUNE_BUNDLES ${target}Views)
    endif()
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_BUNDLES ${target})
endfunction()
