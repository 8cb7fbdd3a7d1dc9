# The cross build's own targets: shopprice-<version>-win64.zip for Windows users, and the
# choice of what the default build makes while the console and files have no Windows side.

# Until the program's platform files have their Windows side, only the libraries that build
# for Windows as they are (and their tests) are in the default build: sptext. spshopdata calls
# mmap and strtod_l, the rest the terminal and the file system. Drop this option once
# shopprice.exe builds.
option(SHOPPRICE_WIN_PURE_ONLY "Cross build: only the libraries without system calls" ON)
if(SHOPPRICE_WIN_PURE_ONLY)
    set_target_properties(spshopdata spconsole spshopdialog spanalysis spshell shopprice
                          PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# `cmake --build build-win --target winzip`: the program, the README and the licence in one
# folder of the archive, so that unpacking it makes one folder.
set(winzip_name shopprice-${PROJECT_VERSION}-win64)
set(winzip_stage ${CMAKE_BINARY_DIR}/winzip)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${winzip_name}.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${winzip_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${winzip_stage}/${winzip_name}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:shopprice> ${CMAKE_SOURCE_DIR}/README.md
            ${CMAKE_SOURCE_DIR}/LICENSE ${winzip_stage}/${winzip_name}
    COMMAND ${CMAKE_COMMAND} -E chdir ${winzip_stage} ${CMAKE_COMMAND} -E tar cf
            ${CMAKE_BINARY_DIR}/${winzip_name}.zip --format=zip ${winzip_name}
    DEPENDS shopprice ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Packing ${winzip_name}.zip"
    VERBATIM)
add_custom_target(winzip DEPENDS ${CMAKE_BINARY_DIR}/${winzip_name}.zip)
