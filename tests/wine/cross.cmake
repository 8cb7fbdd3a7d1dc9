# The cross build's tests, each executable run whole under Wine (CMAKE_CROSSCOMPILING_EMULATOR
# from the toolchain file): the rooms' unit tests, the files room's contract on its Windows side
# among them, and checks of the pure libraries against Windows' own functions. The Linux-side
# Wine harness (tests/wine/CMakeLists.txt) drives shopprice.exe itself.
add_compile_options(-Wno-sign-conversion)

# The rooms' own unit tests, as on Linux; a room's win/ folder holds what only the Windows side
# has (files/win: attributes, devices, the lock file), where Linux builds its posix/ one. Not
# here: tests/text (iconv is its reference, and wine/units/codepage_test.cpp checks the same
# tables against Windows' converter), and the reader's case under a glibc Russian locale
# (shopdata/dblocale_test.cpp).
foreach(area files console shopdata analysis shell)
    file(GLOB area_src CONFIGURE_DEPENDS ${area}/*.cpp ${area}/win/*.cpp)
    list(FILTER area_src EXCLUDE REGEX "dblocale_test\\.cpp$")
    add_executable(test_${area} ${area_src})
    target_link_libraries(test_${area} PRIVATE sp${area} sptestside GTest::gtest
                                               GTest::gtest_main)
    target_include_directories(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # One Wine start per executable: a Wine start costs far more than a test.
    add_test(NAME wine_test_${area} COMMAND test_${area})
endforeach()

# Checks of the pure libraries against Windows' own functions.
file(GLOB winunits_src CONFIGURE_DEPENDS wine/units/*.cpp)
add_executable(test_winunits ${winunits_src})
target_link_libraries(test_winunits PRIVATE sptext GTest::gtest GTest::gtest_main)
add_test(NAME wine_test_winunits COMMAND test_winunits)

# A program of Windows' own that holds a file open against its deletion, as an editor does: the
# end-to-end tests under Wine hold db.dat with it.
add_executable(holdfile wine/holder/holdfile.cpp)
