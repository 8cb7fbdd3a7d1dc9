# The cross build's own target: shopprice-<version>-win64.zip for Windows users.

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
