# The cross build's tests: the unit tests of the libraries that build for Windows, each run
# whole under Wine (CMAKE_CROSSCOMPILING_EMULATOR from the toolchain file), and the console
# program that the Linux-side Wine harness (tests/wine/CMakeLists.txt) drives.
add_compile_options(-Wno-sign-conversion)

# The rooms whose unit tests build for Windows as they are. Not yet: text (its tests take iconv
# as the reference, which MinGW lacks), shopdata (the library calls mmap and strtod_l).
set(cross_areas "")
foreach(area ${cross_areas})
    file(GLOB area_src CONFIGURE_DEPENDS ${area}/*.cpp)
    add_executable(test_${area} ${area_src})
    target_link_libraries(test_${area} PRIVATE sp${area} GTest::gtest GTest::gtest_main)
    target_include_directories(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # One Wine start per executable: a Wine start costs far more than a test.
    add_test(NAME wine_test_${area} COMMAND test_${area})
endforeach()

# Checks of the pure libraries against Windows' own functions.
file(GLOB winunits_src CONFIGURE_DEPENDS wine/units/*.cpp)
add_executable(test_winunits ${winunits_src})
target_link_libraries(test_winunits PRIVATE sptext GTest::gtest GTest::gtest_main)
add_test(NAME wine_test_winunits COMMAND test_winunits)

