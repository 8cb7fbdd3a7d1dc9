# The cross build's tests, each executable run whole under Wine (CMAKE_CROSSCOMPILING_EMULATOR
# from the toolchain file): the unit tests of the pure rooms, the files room's Windows side, and
# checks of the pure libraries against Windows' own functions. The Linux-side Wine harness
# (tests/wine/CMakeLists.txt) drives shopprice.exe itself.
add_compile_options(-Wno-sign-conversion)

# The rooms' own unit tests, as on Linux. Not here: tests/text (iconv is its reference, and
# wine/units/codepage_test.cpp checks the same tables against Windows' converter), tests/files
# (POSIX file types, modes and processes; wine/files/ tests the Windows side), and the reader's
# case under a glibc Russian locale (shopdata/dblocale_test.cpp).
foreach(area console shopdata analysis shell)
    file(GLOB area_src CONFIGURE_DEPENDS ${area}/*.cpp)
    list(FILTER area_src EXCLUDE REGEX "dblocale_test\\.cpp$")
    add_executable(test_${area} ${area_src})
    target_link_libraries(test_${area} PRIVATE sp${area} sptestside GTest::gtest
                                               GTest::gtest_main)
    target_include_directories(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # One Wine start per executable: a Wine start costs far more than a test.
    add_test(NAME wine_test_${area} COMMAND test_${area})
endforeach()

# The files room's Windows side: CRLF files, the replacement and its refusals, the backup copy,
# the lock and the temporary files, in a scratch folder of Windows' own.
file(GLOB winfiles_src CONFIGURE_DEPENDS wine/files/*.cpp)
add_executable(test_winfiles ${winfiles_src})
target_link_libraries(test_winfiles PRIVATE spfiles GTest::gtest GTest::gtest_main)
target_include_directories(test_winfiles PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME wine_test_winfiles COMMAND test_winfiles)

# Checks of the pure libraries against Windows' own functions.
file(GLOB winunits_src CONFIGURE_DEPENDS wine/units/*.cpp)
add_executable(test_winunits ${winunits_src})
target_link_libraries(test_winunits PRIVATE sptext GTest::gtest GTest::gtest_main)
add_test(NAME wine_test_winunits COMMAND test_winunits)
