# The build tree has the shape of an installation, so that programs find their resources the same way in both.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(KESTRUNE_SYSTEM_DIR "${PROJECT_BINARY_DIR}/lib/kestrune/System")

# Adds each folder below `root` that has a CMakeLists.txt.
function(kestrune_add_folders root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${root}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()
