# GoogleTest for the cross build: compiled by the cross compiler from Debian's sources
# (package googletest, /usr/src/googletest), since the system's libgtest is for Linux.
# Gives GTest::gtest and GTest::gtest_main, as find_package(GTest) does natively.
set(SHOPPRICE_GTEST_SRC /usr/src/googletest/googletest
    CACHE PATH "GoogleTest's sources, built for the cross build")
if(EXISTS ${SHOPPRICE_GTEST_SRC}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    # GoogleTest is built with its own warnings, not the program's (-Wconversion, -Werror).
    get_directory_property(shopprice_options COMPILE_OPTIONS)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
    add_subdirectory(${SHOPPRICE_GTEST_SRC} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${shopprice_options}")
    set(GTest_FOUND TRUE)
else()
    set(GTest_FOUND FALSE)
endif()
