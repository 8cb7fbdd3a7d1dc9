# Removes the files that `cmake --install` listed in install_manifest.txt (MANIFEST), and the
# program's own documentation directory once it is empty; directories shared with other
# programs (bin, man1) stay.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "uninstall: ${MANIFEST} is missing: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(f IN LISTS files)
    if(EXISTS "${f}" OR IS_SYMLINK "${f}")
        message(STATUS "Removing ${f}")
        file(REMOVE "${f}")
    endif()
    get_filename_component(dir "${f}" DIRECTORY)
    get_filename_component(name "${dir}" NAME)
    if(name STREQUAL "shopprice")
        # rmdir removes it only when empty.
        execute_process(COMMAND rmdir "${dir}" OUTPUT_QUIET ERROR_QUIET)
    endif()
endforeach()
