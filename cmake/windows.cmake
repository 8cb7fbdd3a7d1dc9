# The cross build's own parts: shopprice.exe as it is downloaded (its manifest, its version
# information, stripped, the same bytes from every build of one version) and
# shopprice-<version>-win64.zip for Windows users.

# The manifest and the version information, both from project(VERSION), as one resource.
enable_language(RC)
set(SHOPPRICE_MANIFEST ${CMAKE_BINARY_DIR}/shopprice.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/shopprice.manifest.in ${SHOPPRICE_MANIFEST}
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/shopprice.rc.in
               ${CMAKE_BINARY_DIR}/shopprice.rc @ONLY)
set_property(SOURCE ${CMAKE_BINARY_DIR}/shopprice.rc APPEND PROPERTY OBJECT_DEPENDS
             ${SHOPPRICE_MANIFEST})
target_sources(shopprice PRIVATE ${CMAKE_BINARY_DIR}/shopprice.rc)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# The same bytes from every build: no time stamp in the PE header (nor the folders' paths: see
# the toolchain file), and no symbols or debug information of the static libraries (-s), which
# a user has no use for.
target_link_options(shopprice PRIVATE -s LINKER:--no-insert-timestamp)

# README.txt for Windows users: CRLF, as Notepad and `type` read it, the version filled in.
set(winzip_readme ${CMAKE_BINARY_DIR}/README.txt)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${winzip_readme} @ONLY
               NEWLINE_STYLE CRLF)

# `cmake --build build-win --target winzip`: the program, the README and the licence in one
# folder of the archive, so that unpacking it makes one folder.
set(winzip_name shopprice-${PROJECT_VERSION}-win64)
set(winzip_stage ${CMAKE_BINARY_DIR}/winzip)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${winzip_name}.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${winzip_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${winzip_stage}/${winzip_name}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:shopprice> ${winzip_readme}
            ${CMAKE_SOURCE_DIR}/LICENSE ${winzip_stage}/${winzip_name}
    COMMAND ${CMAKE_COMMAND} -E chdir ${winzip_stage} ${CMAKE_COMMAND} -E tar cf
            ${CMAKE_BINARY_DIR}/${winzip_name}.zip --format=zip ${winzip_name}
    DEPENDS shopprice ${winzip_readme} ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Packing ${winzip_name}.zip"
    VERBATIM)
add_custom_target(winzip DEPENDS ${CMAKE_BINARY_DIR}/${winzip_name}.zip)
